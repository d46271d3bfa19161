/*
 * Runs the game in-process against a temporary folder and a manual clock. The constructor
 * redirects the platform's folder, clock, message boxes and keys, Start brings the game up, Frame
 * steps it, and the destructor stops it before undoing the redirections.
 */
#include "shell/HeadlessSession.h"

#include "platform/audio/Audio.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/system/ExitGuard.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProgramFolder.h"
#include "platform/window/KeyboardState.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Screen.h"
#include "shell/frmMain.h"
#include "shell/kelForm.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <system_error>

namespace game {

namespace {

namespace fs = std::filesystem;

// A new folder in the temporary folder whose name no other process has taken: creating it is
// the test, as with mkdtemp.
fs::path MakeUniqueFolder(const std::string& prefix) {
    const fs::path temp = fs::temp_directory_path();
    std::random_device entropy;
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%08x", static_cast<unsigned>(entropy()));
        const fs::path folder = temp / (prefix + suffix);
        // A false result without an error means the name is taken, so another is tried; a real
        // error ends the loop.
        if (fs::create_directory(folder, error)) return folder;
        if (error) break;
    }
    // Reached after an error, whose text is added, or after 100 taken names, when there is none to
    // add.
    throw platform::RuntimeError(platform::kPlatformError,
                                 "Cannot make a folder in " + platform::PathText(temp) +
                                     (error ? ": " + error.message() : ""));
}

} // namespace

HeadlessSession::HeadlessSession(const std::string& pFolderPrefix)
    : folder_(MakeUniqueFolder(pFolderPrefix)) {
    EmptyFolder();
    platform::SetProgramFolder(platform::PathText(folder_));
    platform::SetClock(&clock_);
    // The handler holds this session's address, so the destructor has to take it away again.
    platform::SetMessageBoxHandler(
        [this](const std::string& text, const std::string&) { boxes_.push_back(text); });
    const std::array<std::uint8_t, 256> noKeys{};
    platform::SetKeyboardState(noKeys.data());
}

HeadlessSession::~HeadlessSession() {
    Stop();
    platform::SetMessageBoxHandler(nullptr);
    platform::SetClock(nullptr);
    platform::SetProgramFolder("");
    std::error_code ignored;
    // The error-code form does not report a failed removal by throwing, which in a destructor
    // would end the process.
    fs::remove_all(folder_, ignored);
}

void HeadlessSession::EmptyFolder() {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
        fs::remove_all(entry.path());
    fs::create_directory(folder_ / "images");
    fs::create_directory(folder_ / "Monsters");
}

void HeadlessSession::Start(int pDesktopWidth, int pDesktopHeight, DisplayProfile pProfile,
                            std::uint64_t pSeed) {
    // The desktop size and profile have to be in place before StartUp runs.
    platform::SetHeadless(pDesktopWidth, pDesktopHeight);
    gDisplayProfile = pProfile;
    ResetProcessState();
    StartUp(pSeed);
}

void HeadlessSession::Stop() {
    // The destructor calls Stop even after a caller's own Stop, so the main form may already be
    // gone.
    if (FrmMainExists()) {
        FrmMain().Unload();
        ReleaseFrmMain();
    }
    KelForm().Unload();
    ReleaseKelForm();
    gKeyboard.reset();
    platform::BASS_Free();
    platform::ClearExitGuard(); // the session ends the game, not a library's exit()
}

void HeadlessSession::Frame() {
    RunFrame();
    // Time moves after the frame, so the first one sees the starting time; 50 frames make one
    // second.
    clock_.Advance(std::chrono::milliseconds(20));
}

void HeadlessSession::Frames(int pCount) {
    for (int i = 0; i < pCount; ++i) Frame();
}

void HeadlessSession::Press(std::uint8_t pKey) {
    platform::KeyEvent(pKey, true);
}

void HeadlessSession::Release(std::uint8_t pKey) {
    platform::KeyEvent(pKey, false);
}

// Refers to the live image: to compare two frames, copy the first.
const platform::Bitmap& HeadlessSession::Field() const {
    return *FrmMain().picMain.hDC()->bitmap;
}

} // namespace game
