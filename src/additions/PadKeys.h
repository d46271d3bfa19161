// A game controller presses the game's own keys in the key-state table, so the game reads it
// as it reads the keyboard, and both work at once:
//   D-pad or left stick (past its dead zone)  the arrows
//   A                                          jump (Space)
//   right shoulder or B                        cling (X)
//   right trigger or X                         the sword (Z)
//   Y                                          F
//   Start                                      Enter (another try after death)
//   Back and Start held together for 1 s       Esc (ends the game; no single slip quits)
#pragma once

#include "platform/window/GameControllers.h"

#include <array>
#include <cstdint>
#include <vector>

namespace additions {

// Added: A game controller. It presses the play keys, never anything the keyboard cannot.
class PadKeys {
public:
    // A stick counts as pushed past 40% of its travel, a trigger as pulled past half.
    static constexpr std::int16_t kStickDeadZone = 13107;
    static constexpr std::int16_t kTriggerPulled = 16384;
    // Back and Start together, in frames of 20 ms.
    static constexpr int kQuitHoldFrames = 50;

    // One frame: presses the keys the pads (every one plugged in now) hold and releases the
    // ones they no longer hold, a pulled-out pad's among them.
    void Frame(const std::vector<platform::PadState>& pads);

    // The table keys the pads hold after the last frame.
    std::vector<std::uint8_t> Held() const;

    // Lets go of every key the pads hold.
    void ReleaseAll();

private:
    std::array<bool, 256> held_{};
    int quitHeld_ = 0; // frames Back and Start have been held together
};

} // namespace additions
