#include "input/clsKeyboard.h"

#include "platform/window/KeyboardState.h"

namespace game {

clsKeyboard::~clsKeyboard() {
    platform::SetKeyboardState(mEmpty.data());
}

void clsKeyboard::Initialize() {
    mPrevious.assign(255, 0);
    mCurrent.fill(0);
    Check();
}

// Kept: Very short key taps. The keyboard is read once a frame, as it always was: a key pressed
// and released within the same 20 ms is not seen as a press.
void clsKeyboard::Check() {
    mPrevious.assign(mCurrent.begin(), mCurrent.end());
    platform::GetKeyboardState(mCurrent.data());
}

std::uint8_t clsKeyboard::Previous(std::uint8_t pKeyCode) const {
    // Before the first Check the previous snapshot has no entry 255; a missing entry reads as
    // zero instead of reaching past the end.
    return pKeyCode < mPrevious.size() ? mPrevious[pKeyCode] : 0;
}

bool clsKeyboard::KeyHold(std::uint8_t pKeyCode) const {
    return (mCurrent[pKeyCode] & 128) != 0;
}

bool clsKeyboard::KeyDown(std::uint8_t pKeyCode) const {
    return mCurrent[pKeyCode] != Previous(pKeyCode) && (mCurrent[pKeyCode] & 128) != 0;
}

bool clsKeyboard::KeyUp(std::uint8_t pKeyCode) const {
    return mCurrent[pKeyCode] != Previous(pKeyCode) && (mCurrent[pKeyCode] & 128) == 0;
}

bool clsKeyboard::AnyKey() const {
    for (int k = 0; k <= 192; ++k)
        if (KeyDown(static_cast<std::uint8_t>(k))) return true;
    return false;
}

} // namespace game
