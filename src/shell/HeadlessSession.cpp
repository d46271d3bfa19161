#include "shell/HeadlessSession.h"

#include "platform/audio/Audio.h"
#include "platform/runtime/Random.h"
#include "platform/system/ExitGuard.h"
#include "platform/system/ProgramFolder.h"
#include "platform/window/KeyboardState.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Screen.h"
#include "shell/frmMain.h"
#include "shell/kelForm.h"

#include <array>
#include <chrono>

namespace game {

HeadlessSession::HeadlessSession(const std::string& pProgramFolder, int pDesktopWidth,
                                 int pDesktopHeight, std::uint64_t pSeed, DisplayProfile pProfile) {
    platform::SetProgramFolder(pProgramFolder);
    platform::SetClock(&clock_);
    platform::SetMessageBoxHandler(
        [this](const std::string& text, const std::string&) { boxes_.push_back(text); });
    std::array<std::uint8_t, 256> keys{};
    platform::SetKeyboardState(keys.data());
    platform::SetHeadless(pDesktopWidth, pDesktopHeight);
    gDisplayProfile = pProfile;
    gCameraX = gCameraY = gCameraVelX = gCameraVelY = 0;
    gCameraLeadX = gCameraLeadY = gViewX = gViewY = 0;
    gStateFrames = 0;
    StartUp();
    platform::Randomize(pSeed);
}

HeadlessSession::~HeadlessSession() {
    if (FrmMainExists()) {
        FrmMain().Unload();
        ReleaseFrmMain();
    }
    KelForm().Unload();
    ReleaseKelForm();
    gKeyboard.reset();
    platform::BASS_Free();
    platform::ClearExitGuard(); // the caller ends the session, not a library's exit()
    platform::SetMessageBoxHandler(nullptr);
    platform::SetClock(nullptr);
    platform::SetProgramFolder("");
}

void HeadlessSession::Frame() {
    RunFrame();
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

const platform::Bitmap& HeadlessSession::Field() const {
    return *FrmMain().picMain.hDC()->bitmap;
}

} // namespace game
