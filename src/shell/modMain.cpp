#include "shell/modMain.h"

#include "graphics/kelSprites3.h"
#include "platform/audio/Audio.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Rounding.h"
#include "platform/system/Clock.h"
#include "platform/system/ExitGuard.h"
#include "platform/window/Form.h"
#include "platform/window/Messages.h"
#include "platform/window/Screen.h"
#include "shell/Roster.h"
#include "shell/frmMain.h"
#include "shell/kelForm.h"
#include "sound/kelBassSound.h"
#include "world/ColourRole.h"
#include "world/GameHooks.h"

#include <cmath>

namespace game {

namespace {

bool Moved() {
    return gCursorPos.x != gCursorPosLast.x || gCursorPos.y != gCursorPosLast.y;
}

} // namespace

void ShowPointer() {
    while (platform::ShowCursor(1) <= 0) {
    }
    gCursorShown = true;
}

void HidePointer() {
    while (platform::ShowCursor(0) >= 0) {
    }
    gCursorShown = false;
}

bool IsFormLoaded(const std::string& name) {
    for (const platform::Form* form : platform::OpenForms())
        if (form->Name() == name) return true;
    return false;
}

void DeriveGeometry() {
    gScreenWidth = platform::RoundEven(platform::ScreenWidthTwips() / platform::TwipsPerPixelX());
    gScreenHeight = platform::RoundEven(platform::ScreenHeightTwips() / platform::TwipsPerPixelY());
    if (gDisplayProfile == DisplayProfile::Fixed1024x768) {
        gScreenWidth = 1024;
        gScreenHeight = 768;
    }
    // Added: Demos. A demo being played gives the screen it was recorded on.
    Hooks().ScreenSize(gScreenWidth, gScreenHeight);
    gCameraStepX = 1.0;
    gCameraStepY = 1.0;
    gPixelWidth = 3.0;
    gPixelHeight = 6.0;
    gFieldWidth = platform::RoundEven(gPixelWidth * std::floor(gScreenWidth / 3.0));
    gFieldHeight = platform::RoundEven(gPixelHeight * std::floor(gScreenHeight / gPixelHeight));
    gFieldCentreX = std::floor(gFieldWidth / gPixelWidth / 2) * gPixelWidth;
    gFieldCentreY = std::floor(gFieldHeight / gPixelHeight / 2) * gPixelHeight;
    SetPixelScale({gPixelWidth, gPixelHeight}); // the scenery loader enlarges by it
}

void ResetProcessState() {
    gCameraX = gCameraY = gCameraVelX = gCameraVelY = 0;
    gCameraLeadX = gCameraLeadY = gViewX = gViewY = 0;
    gStateFrames = 0;
}

void StartUp(std::optional<std::uint64_t> pSeed) {
    // Added: Demos. A demo notes the seed drawn, or gives back the one it was recorded with.
    platform::Randomize(Hooks().StartSeed(pSeed ? *pSeed : platform::ClockSeed()));
    platform::timeBeginPeriod(1);
    KelForm().Load();
    gAudioReady = false;
    gAudioReady = platform::BASS_Init(-1, 44100, 0, &KelForm(), nullptr) != 0;
    platform::GetCursorPos(&gCursorPos);
    gCursorPosLast = gCursorPos;
    gCursorIdle = 150;
    DeriveGeometry();
    gGravity = 0.02;
    gColourGrass = static_cast<std::int32_t>(platform::RGB(148, 190, 57));
    gColourWhite = static_cast<std::int32_t>(platform::RGB(255, 255, 255));
    gColourLimit = kColourLimit; // 0.65, the limit the colour roles sort by
    gWorldLimit = 20500;
    gStateNow = 0;
    gStateWanted = 1;
    gKeyboard = std::make_unique<clsKeyboard>();
    gKeyboard->Initialize();
    LoadRoster();
    // Chosen: The exit guard. Should a library end the process during play (the display server
    // going away does), or a run-time error end it, the defeats of this run are saved all the same.
    platform::SetExitGuard([] { SaveRoster(); });
}

void RunFrame() {
    platform::GetCursorPos(&gCursorPos);
    if (!gCursorShown) {
        if (Moved()) {
            ShowPointer();
            gCursorIdle = 150;
        }
    } else if (Moved()) {
        gCursorIdle = 150;
    } else {
        gCursorIdle = gCursorIdle - 1;
        if (gCursorIdle < 0) HidePointer();
    }
    gCursorPosLast = gCursorPos;
    // Added: The frame's hooks. An answer that ends the run ends it as Esc does.
    if (Hooks().BeforeKeys() == HookAnswer::EndRun) gStateWanted = 2;
    gKeyboard->Check();
    if (gStateWanted != gStateNow) {
        gStateFrames = 0;
        gStateNow = gStateWanted;
        ShowPointer();
        gCursorIdle = 150;
    }
    if (gStateFrames < 30000) gStateFrames = gStateFrames + 1;
    switch (gStateNow) {
    case 1:
        if (gStateFrames == 1) {
            FrmMain().Kel_Initialize();
            FrmMain().Show();
            HidePointer();
        }
        FrmMain().MainLoop();
        break;
    case 2:
        if (IsFormLoaded("frmMain")) {
            FrmMain().Kel_Terminate();
            FrmMain().Unload();
            ReleaseFrmMain();
        }
        break;
    default:
        break;
    }
    // Added: The frame's hooks.
    if (Hooks().AfterFrame() == HookAnswer::EndRun) gStateWanted = 2;
    platform::ProcessMessages();
}

void WaitFor(std::int32_t next) {
    // 32-bit arithmetic with wrap-around and signed comparisons, like the millisecond counter.
    const auto since = [](std::int32_t target, std::uint32_t now) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(target) - now);
    };
    for (;;) {
        const std::uint32_t a = platform::timeGetTime();
        const std::uint32_t b = platform::timeGetTime();
        if (since(next, b) >= 30 || static_cast<std::int32_t>(a) >= next) return;
        const std::uint32_t c = platform::timeGetTime();
        if (since(next, c) > 5) {
            const std::uint32_t d = platform::timeGetTime();
            const std::int32_t wait = since(next, d) - 5;
            if (wait > 0) platform::Sleep(static_cast<std::uint32_t>(wait));
        }
    }
}

void ShutDown() {
    platform::ClearExitGuard();
    const std::optional<platform::RuntimeError> unsaved = TrySaveRoster();
    KelForm().Unload();
    ReleaseKelForm();
    platform::BASS_Free();
    // Mended: Sounds after the shut-down. The library is closed: the sound layer must know it.
    gAudioReady = false;
    // Mended: Progress that cannot be saved at exit. The player sees the box (naming the path
    // and the reason) after the play form is gone, and the program ends with status 1, not 0.
    if (unsaved) throw *unsaved;
}

void Main() {
    StartUp();
    std::int32_t next = 0;
    for (;;) {
        RunFrame();
        WaitFor(next);
        next = static_cast<std::int32_t>(platform::timeGetTime() + 20);
        if (gStateNow == 2) break;
    }
    ShutDown();
}

} // namespace game
