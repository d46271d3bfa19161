// Two snapshots of the key-state table per frame, so that every question asked during a frame
// (held? went down? went up?) gets the same answer.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace game {

class clsKeyboard {
public:
    ~clsKeyboard();

    void Initialize();
    void Check();
    bool KeyHold(std::uint8_t pKeyCode) const;
    bool KeyDown(std::uint8_t pKeyCode) const;
    bool KeyUp(std::uint8_t pKeyCode) const;
    bool AnyKey() const;

private:
    std::array<std::uint8_t, 256> mCurrent{};
    // Starts with 255 entries and takes the current snapshot's 256 at the first Check.
    std::vector<std::uint8_t> mPrevious;
    // Never written: handed to the key-state table at destruction to clear it.
    std::array<std::uint8_t, 256> mEmpty{};

    std::uint8_t Previous(std::uint8_t pKeyCode) const;
};

} // namespace game
