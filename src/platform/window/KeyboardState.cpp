/*
 * Keeps one table of 256 key bytes beside a record of which source holds each key. Key events
 * change the holder flags first, then Update derives the byte from them; setting the whole table
 * goes the other way, from bytes to flags.
 */
#include "platform/window/KeyboardState.h"

#include <array>
#include <cstring>

namespace platform {

namespace {

struct KeyTable {
    std::array<std::uint8_t, 256> bytes{};
    std::array<bool, 256> byKeyboard{};
    std::array<bool, 256> byController{};
};

KeyTable& Table() {
    static KeyTable table;
    return table;
}

void Update(std::uint8_t virtualKey) {
    KeyTable& table = Table();
    std::uint8_t& state = table.bytes[virtualKey];
    const bool down = table.byKeyboard[virtualKey] || table.byController[virtualKey];
    if (down) {
        if ((state & 0x80) != 0) return;
        // Bit 0 flips on the press alone: from 0x00 a press gives 0x81, its release 0x01, the next
        // press 0x80 and its release 0x00.
        state = static_cast<std::uint8_t>(0x80 | ((state ^ 1) & 1));
    } else {
        state &= 1;
    }
}

} // namespace

void GetKeyboardState(std::uint8_t* keys) {
    std::memcpy(keys, Table().bytes.data(), 256);
}

void SetKeyboardState(const std::uint8_t* keys) {
    KeyTable& table = Table();
    std::memcpy(table.bytes.data(), keys, 256);
    // A table set whole is the keyboard's; the controller presses its keys again when it is read.
    for (int k = 0; k < 256; ++k) {
        table.byKeyboard[k] = (keys[k] & 0x80) != 0;
        table.byController[k] = false;
    }
}

void KeyEvent(std::uint8_t virtualKey, bool down) {
    KeyEvent(KeySource::Keyboard, virtualKey, down);
}

void KeyEvent(KeySource source, std::uint8_t virtualKey, bool down) {
    KeyTable& table = Table();
    (source == KeySource::Keyboard ? table.byKeyboard : table.byController)[virtualKey] = down;
    Update(virtualKey);
}

void ReleaseAllKeys() {
    Table().byKeyboard.fill(false);
    // A key the controller still holds stays down, as Update finds its other flag set.
    for (int k = 0; k < 256; ++k) Update(static_cast<std::uint8_t>(k));
}

} // namespace platform
