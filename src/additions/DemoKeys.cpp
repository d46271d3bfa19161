/*
 * Packs a 256-byte key table into held and tapped flags, and turns such flags back into a table.
 * Both directions predict each toggle bit from last_, the state of the frame before, so frames
 * must pass through in order. Viewer keys are skipped both ways.
 */
#include "additions/DemoKeys.h"

namespace additions {

namespace {

// The toggle a key would have from its hold alone: flipped when it has just come down.
std::uint8_t Expected(std::uint8_t last, bool held) {
    const bool cameDown = held && (last & 0x80) == 0;
    return static_cast<std::uint8_t>((last & 1) ^ (cameDown ? 1 : 0));
}

bool ViewerKey(std::size_t k) {
    for (const std::uint8_t key : kViewerKeys)
        if (key == k) return true;
    return false;
}

} // namespace

DemoFrameKeys DemoKeys::Take(const std::uint8_t* table) {
    DemoFrameKeys keys;
    for (std::size_t k = 0; k < 256; ++k) {
        if (ViewerKey(k)) continue;
        const bool held = (table[k] & 0x80) != 0;
        keys.held[k] = held;
        // A key pressed and let go between frames: last 0x00, table 0x01, not held, expected
        // toggle 0, so tapped.
        keys.tapped[k] = (table[k] & 1) != Expected(last_[k], held);
        last_[k] = static_cast<std::uint8_t>(table[k] & 0x81);
    }
    return keys;
}

void DemoKeys::Give(const DemoFrameKeys& keys, std::uint8_t* table) {
    for (std::size_t k = 0; k < 256; ++k) {
        if (ViewerKey(k)) continue;
        const std::uint8_t toggle = Expected(last_[k], keys.held[k]) ^ (keys.tapped[k] ? 1 : 0);
        table[k] = static_cast<std::uint8_t>((keys.held[k] ? 0x80 : 0) | toggle);
        last_[k] = table[k];
    }
}

} // namespace additions
