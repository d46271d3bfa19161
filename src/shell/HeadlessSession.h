// The whole game without a screen, for the tools: the game runs from a program folder of the
// caller's (with images/ and Monsters/), on a desktop of a chosen size, with a manual clock that
// each frame moves on by 20 ms and a fixed random seed; frames run one by one and the play field
// is read back.
#pragma once

#include "platform/gdi/GdiObjects.h"
#include "platform/system/Clock.h"
#include "shell/modMain.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class HeadlessSession {
public:
    // Starts the game as Main does, with the seed in place of the clock's. Only one session (or
    // game) may run in a process at a time; the destructor shuts it down without saving
    // History.ini.
    HeadlessSession(const std::string& pProgramFolder, int pDesktopWidth, int pDesktopHeight,
                    std::uint64_t pSeed = 12345, DisplayProfile pProfile = DisplayProfile::Desktop);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // One loop iteration, then 20 ms pass.
    void Frame();
    void Frames(int pCount);

    // Keys as the player would press them (virtual-key codes).
    void Press(std::uint8_t pKey);
    void Release(std::uint8_t pKey);

    // picMain's image: the play field as the last frame drew it.
    const platform::Bitmap& Field() const;
    platform::ManualClock& Clock() { return clock_; }
    // Texts of the message boxes the game showed; play went on after each.
    const std::vector<std::string>& MessageBoxes() const { return boxes_; }

private:
    platform::ManualClock clock_{1000000};
    std::vector<std::string> boxes_;
};

} // namespace game
