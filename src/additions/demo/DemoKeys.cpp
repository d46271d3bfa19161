#include "additions/demo/DemoKeys.h"

namespace additions {

namespace {

// The toggle a key would have from its hold alone: flipped when it has just come down.
std::uint8_t Expected(std::uint8_t last, bool held) {
    const bool cameDown = held && (last & 0x80) == 0;
    return static_cast<std::uint8_t>((last & 1) ^ (cameDown ? 1 : 0));
}

// Which of the 256 keys are the viewer's: asked for every key twice a frame.
constexpr std::array<bool, 256> kIsViewerKey = [] {
    std::array<bool, 256> is{};
    for (const std::uint8_t key : kViewerKeys) is[key] = true;
    return is;
}();

} // namespace

DemoFrameKeys DemoKeys::Take(const std::uint8_t* table) {
    DemoFrameKeys keys;
    for (std::size_t k = 0; k < 256; ++k) {
        if (kIsViewerKey[k]) continue;
        const bool held = (table[k] & 0x80) != 0;
        keys.held[k] = held;
        keys.tapped[k] = (table[k] & 1) != Expected(last_[k], held);
        last_[k] = static_cast<std::uint8_t>(table[k] & 0x81);
    }
    return keys;
}

void DemoKeys::Give(const DemoFrameKeys& keys, std::uint8_t* table) {
    for (std::size_t k = 0; k < 256; ++k) {
        if (kIsViewerKey[k]) continue;
        const std::uint8_t toggle = Expected(last_[k], keys.held[k]) ^ (keys.tapped[k] ? 1 : 0);
        table[k] = static_cast<std::uint8_t>((keys.held[k] ? 0x80 : 0) | toggle);
        last_[k] = table[k];
    }
}

} // namespace additions
