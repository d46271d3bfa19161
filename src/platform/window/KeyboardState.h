// The thread's key-state table in Windows virtual-key codes: bit 7 set while a key is down, bit 0
// flipped on every press. The window's message step feeds it; tests press keys in it directly.
// Covers: GetKeyboardState and the virtual-key codes. Behind it: no library; SDL2 key events
// reach it through the message step (Messages.cpp).
#pragma once

#include <cstdint>

namespace platform {

void GetKeyboardState(std::uint8_t* keys);       // copies out 256 bytes
void SetKeyboardState(const std::uint8_t* keys); // copies in 256 bytes

// Who holds a key down. The keyboard and a game controller may hold the same key at once; the
// table shows it down while either does, so letting go on one leaves it held by the other.
enum class KeySource { Keyboard, Controller };

// A key went down or up. A key that is already down does not go down again (key repeat), so
// its toggle bit flips once per real press. Without a source, the keyboard's.
void KeyEvent(std::uint8_t virtualKey, bool down);
void KeyEvent(KeySource source, std::uint8_t virtualKey, bool down);

// Every key the keyboard holds goes up, as when the window loses the keyboard focus.
void ReleaseAllKeys();

// Windows virtual-key codes the game and its key mapping use.
namespace vk {
constexpr std::uint8_t Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11,
                       Menu = 0x12, Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20,
                       PageUp = 0x21, PageDown = 0x22, End = 0x23, Home = 0x24, Left = 0x25,
                       Up = 0x26, Right = 0x27, Down = 0x28, Insert = 0x2D, Delete = 0x2E,
                       F1 = 0x70, F12 = 0x7B, LShift = 0xA0, RShift = 0xA1, LControl = 0xA2,
                       RControl = 0xA3, LMenu = 0xA4, RMenu = 0xA5;
} // namespace vk

} // namespace platform
