#include "platform/window/KeyboardState.h"

#include <array>
#include <cstring>

namespace platform {

namespace {
std::array<std::uint8_t, 256>& Table() {
    static std::array<std::uint8_t, 256> table{};
    return table;
}
} // namespace

void GetKeyboardState(std::uint8_t* keys) {
    std::memcpy(keys, Table().data(), 256);
}

void SetKeyboardState(const std::uint8_t* keys) {
    std::memcpy(Table().data(), keys, 256);
}

void KeyEvent(std::uint8_t virtualKey, bool down) {
    std::uint8_t& state = Table()[virtualKey];
    if (down) {
        if ((state & 0x80) != 0) return;
        state = static_cast<std::uint8_t>(0x80 | ((state ^ 1) & 1));
    } else {
        state &= 1;
    }
}

void ReleaseAllKeys() {
    for (std::uint8_t& state : Table()) state &= 1;
}

} // namespace platform
