// Lists every file below a folder, sub-folders included, and hands the entries out by
// position (numbered from 1): as a full path, as a bare file name, or picked at random.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class clsFiles {
public:
    void Initialize(const std::string& pPath);
    const std::string& Path() const { return mPath; }
    std::string FileNamePath(std::int32_t pIndex) const;
    std::string FileNamePathRandom() const;
    std::string Filename(std::int32_t pIndex) const;
    std::int32_t Count() const { return mCount; }
    void SetCount(std::int32_t pCount) { mCount = pCount; }
    void BubbleSort();

private:
    void CheckIndex(std::int32_t pIndex) const;

    std::string mPath;
    std::int32_t mCount = 0;
    std::vector<std::string> mFiles;
};

} // namespace game
