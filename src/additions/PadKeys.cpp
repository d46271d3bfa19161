#include "additions/PadKeys.h"

#include "platform/window/KeyboardState.h"

namespace additions {

namespace {

namespace vk = platform::vk;
using platform::PadAxis;
using platform::PadButton;

void Wanted(const platform::PadState& pad, std::array<bool, 256>& keys) {
    const auto stick = [&](PadAxis axis, int sign) {
        return sign * pad.Axis(axis) > PadKeys::kStickDeadZone;
    };
    keys[vk::Left] |= pad.Held(PadButton::DpadLeft) || stick(PadAxis::LeftX, -1);
    keys[vk::Right] |= pad.Held(PadButton::DpadRight) || stick(PadAxis::LeftX, 1);
    keys[vk::Up] |= pad.Held(PadButton::DpadUp) || stick(PadAxis::LeftY, -1);
    keys[vk::Down] |= pad.Held(PadButton::DpadDown) || stick(PadAxis::LeftY, 1);
    keys[vk::Space] |= pad.Held(PadButton::A);
    keys['X'] |= pad.Held(PadButton::RightShoulder) || pad.Held(PadButton::B);
    keys['Z'] |=
        pad.Held(PadButton::X) || pad.Axis(PadAxis::RightTrigger) > PadKeys::kTriggerPulled;
    keys['F'] |= pad.Held(PadButton::Y);
    // Start with Back is the start of the quit hold, not a retry.
    keys[vk::Return] |= pad.Held(PadButton::Start) && !pad.Held(PadButton::Back);
}

} // namespace

void PadKeys::Frame(const std::vector<platform::PadState>& pads) {
    std::array<bool, 256> wanted{};
    bool quitHold = false;
    for (const platform::PadState& pad : pads) {
        Wanted(pad, wanted);
        quitHold |= pad.Held(PadButton::Back) && pad.Held(PadButton::Start);
    }
    quitHeld_ = quitHold ? quitHeld_ + 1 : 0;
    wanted[vk::Escape] = quitHeld_ >= kQuitHoldFrames;
    // Held keys are pressed again every frame: a table cleared whole (the game's keyboard
    // reader clears it when it goes) takes them back at once.
    for (int k = 0; k < 256; ++k) {
        if (!wanted[k] && !held_[k]) continue;
        held_[k] = wanted[k];
        platform::KeyEvent(platform::KeySource::Controller, static_cast<std::uint8_t>(k),
                           wanted[k]);
    }
}

std::vector<std::uint8_t> PadKeys::Held() const {
    std::vector<std::uint8_t> keys;
    for (int k = 0; k < 256; ++k)
        if (held_[k]) keys.push_back(static_cast<std::uint8_t>(k));
    return keys;
}

void PadKeys::ReleaseAll() {
    Frame({});
}

} // namespace additions
