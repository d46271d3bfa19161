// The whole game without a screen, for the tools, the tests and the benchmarks: a program folder
// of the session's own, desktops of a chosen size, a manual clock that each frame moves on by
// 20 ms, fixed random seeds, keys pressed in the key-state table and message boxes recorded
// instead of shown; frames run one by one and the play field is read back. A session may start
// the game again after it has ended, in the same folder with the same clock, as a player starts
// the program again.
#pragma once

#include "platform/gdi/GdiObjects.h"
#include "platform/system/Clock.h"
#include "shell/modMain.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace game {

class HeadlessSession {
public:
    // Makes the program folder (pFolderPrefix-XXXXXXXX in the temporary folder, with empty
    // images/ and Monsters/) and points the game at it, at the manual clock, the message box
    // recorder and an empty key-state table. Nothing starts yet: the caller fills the folder.
    // Only one session may exist in a process at a time.
    explicit HeadlessSession(const std::string& pFolderPrefix = "headless");
    // Stops the game, puts the real clock, boxes and folder back and removes the folder.
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    // Empties the program folder down to empty images/ and Monsters/ folders.
    void EmptyFolder();

    // Start-up as Main does it, on a desktop of the given size, with the view at rest as in a
    // new process and the seed in place of the clock's.
    void Start(int pDesktopWidth, int pDesktopHeight,
               DisplayProfile pProfile = DisplayProfile::Desktop, std::uint64_t pSeed = 12345);
    // Ends the game where it stands, without saving History.ini (Main's ShutDown saves it); the
    // keyboard object lets go of every key as it goes.
    void Stop();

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
    std::vector<std::string>& MessageBoxes() { return boxes_; }
    const std::vector<std::string>& MessageBoxes() const { return boxes_; }

private:
    std::filesystem::path folder_;
    platform::ManualClock clock_{1000000};
    std::vector<std::string> boxes_;
};

} // namespace game
