#include "data/clsFiles.h"

#include "platform/runtime/Random.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/system/FolderListing.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace game {

void clsFiles::Initialize(const std::string& pPath) {
    mPath = pPath;
    mCount = 0;
    mFiles.clear();
    // A breadth-first walk: a sub-folder's files come after every file of the folders listed
    // before it.
    std::deque<std::string> folders{pPath};
    while (!folders.empty()) {
        const std::string folder = folders.front();
        folders.pop_front();
        for (const platform::FolderEntry& entry : platform::ListFolder(folder)) {
            if (entry.folder)
                folders.push_back(entry.path);
            else
                mFiles.push_back(entry.path);
        }
    }
    mCount = static_cast<std::int32_t>(mFiles.size());
}

void clsFiles::CheckIndex(std::int32_t pIndex) const {
    // Mended: A count set past the list. Positions beyond the files listed raise the index
    // error, naming the number of files there are, instead of reading past the end.
    const auto last = static_cast<std::int32_t>(
        std::min<std::int64_t>(mCount, static_cast<std::int64_t>(mFiles.size())));
    if (pIndex < 1 || pIndex > last)
        throw platform::RuntimeError(0x80040001u, "Index '" + std::to_string(pIndex) +
                                                      "' is either below 1 or larger than " +
                                                      std::to_string(last));
}

std::string clsFiles::FileNamePath(std::int32_t pIndex) const {
    CheckIndex(pIndex);
    return mFiles[static_cast<std::size_t>(pIndex - 1)];
}

std::string clsFiles::Filename(std::int32_t pIndex) const {
    CheckIndex(pIndex);
    return platform::BareName(mFiles[static_cast<std::size_t>(pIndex - 1)]);
}

std::string clsFiles::FileNamePathRandom() const {
    // An empty list has nothing to pick: answer an empty path rather than read past the end.
    if (mFiles.empty()) return "";
    auto k = static_cast<std::size_t>(std::floor(platform::Rnd() * static_cast<float>(mCount)));
    if (k >= mFiles.size()) k = mFiles.size() - 1;
    return mFiles[k];
}

void clsFiles::BubbleSort() {
    const auto n = static_cast<std::size_t>(std::max<std::int32_t>(mCount, 0));
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (std::size_t i = 0; i + 1 < n && i + 1 < mFiles.size(); ++i) {
            if (mFiles[i] > mFiles[i + 1]) {
                std::swap(mFiles[i], mFiles[i + 1]);
                swapped = true;
            }
        }
    }
}

} // namespace game
