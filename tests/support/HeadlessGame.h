// The whole game without a screen for the scene tests: game::HeadlessSession (a program folder of
// the test's own, a manual clock, a fixed seed, keys pressed in the key-state table), with the
// message and scenery pictures in one-colour stand-ins and the desktop chosen by the test.
#pragma once

#include "platform/gdi/GdiObjects.h"
#include "platform/pictures/GifWriter.h"
#include "platform/runtime/Random.h"
#include "platform/system/ProgramFolder.h"
#include "shell/HeadlessSession.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// A picture file of the given size, every pixel from a function of (x, y) giving a COLORREF.
inline void WritePicture(const std::string& path, int width, int height,
                         const std::function<platform::COLORREF(int, int)>& colour) {
    platform::Bitmap bitmap(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap.ColourRow(y)[x] = platform::ToPixel(colour(x, y));
    platform::SaveGif(bitmap, path);
}

inline void WriteSolidPicture(const std::string& path, int width, int height,
                              platform::COLORREF colour) {
    WritePicture(path, width, height, [colour](int, int) { return colour; });
}

// Colours the play field and the test monsters are made of.
namespace colours {
constexpr platform::COLORREF Sky = platform::RGB(213, 210, 190);
constexpr platform::COLORREF Ground = platform::RGB(192, 218, 117);
constexpr platform::COLORREF White = platform::RGB(255, 255, 255);
constexpr platform::COLORREF Body = platform::RGB(200, 200, 210);
constexpr platform::COLORREF Grass = platform::RGB(148, 190, 57);
constexpr platform::COLORREF Flesh = platform::RGB(214, 210, 70);
constexpr platform::COLORREF Red = platform::RGB(255, 0, 0);
constexpr platform::COLORREF Hole = platform::RGB(96, 96, 96);
} // namespace colours

// Each message picture is one solid colour, so the panel shows which one is up.
struct MessageColours {
    static constexpr platform::COLORREF Title = platform::RGB(10, 20, 200);
    static constexpr platform::COLORREF Instructions = platform::RGB(20, 200, 10);
    static constexpr platform::COLORREF Credits = platform::RGB(200, 10, 20);
    static constexpr platform::COLORREF Readme = platform::RGB(200, 200, 10);
    static constexpr platform::COLORREF Success = platform::RGB(10, 200, 200);
    static constexpr platform::COLORREF Death = platform::RGB(200, 10, 200);
};

struct SceneryColours {
    static constexpr platform::COLORREF Cloud1 = platform::RGB(240, 240, 241);
    static constexpr platform::COLORREF Cloud2 = platform::RGB(240, 240, 242);
    static constexpr platform::COLORREF Cloud3 = platform::RGB(240, 240, 243);
    static constexpr platform::COLORREF Mountains = platform::RGB(100, 120, 110);
    static constexpr platform::COLORREF Bridge = platform::RGB(120, 90, 60);
};

class HeadlessGame : public testing::Test {
protected:
    // Desktop size and display profile; override before SetUp runs through the constructor.
    int desktopWidth = 1024;
    int desktopHeight = 768;
    game::DisplayProfile profile = game::DisplayProfile::Fixed1024x768;

    game::HeadlessSession session;
    // The session's, under the names the tests use; the clock and the boxes run on through a
    // TearDown and SetUp within one test.
    const std::filesystem::path folder = session.Folder();
    platform::ManualClock& clock = session.Clock();
    std::vector<std::string>& boxes = session.MessageBoxes();

    void SetUp() override {
        session.EmptyFolder();
        WriteMessagePictures();
    }

    void TearDown() override { session.Stop(); }

    void WriteMessagePictures() {
        const std::pair<const char*, platform::COLORREF> pictures[] = {
            {"Title_1Title.gif", MessageColours::Title},
            {"Title_2Instructions.gif", MessageColours::Instructions},
            {"Title_3Credits.gif", MessageColours::Credits},
            {"Text_Readme.gif", MessageColours::Readme},
            {"Text_Success.gif", MessageColours::Success},
            {"Text_Death.gif", MessageColours::Death}};
        for (const auto& [name, colour] : pictures)
            WriteSolidPicture((folder / "images" / name).string(), 600, 175, colour);
        // Scenery: small see-through-edged shapes in colours of their own.
        const std::pair<const char*, platform::COLORREF> scenery[] = {
            {"Background_Cloud1.gif", SceneryColours::Cloud1},
            {"Background_Cloud2.gif", SceneryColours::Cloud2},
            {"Background_Cloud3.gif", SceneryColours::Cloud3},
            {"Background_Mountain_Range.gif", SceneryColours::Mountains},
            {"Background_Bridge.gif", SceneryColours::Bridge}};
        for (const auto& [name, colour] : scenery) {
            const platform::COLORREF fill = colour; // a lambda cannot capture a binding
            WritePicture((folder / "images" / name).string(), 20, 10, [fill](int x, int y) {
                return x == 0 || y == 0 ? platform::RGB(0, 0, 0) : fill;
            });
        }
    }

    // Start-up as Main does it, with a fixed seed instead of the clock's.
    void Start() { session.Start(desktopWidth, desktopHeight, profile, 12345); }

    // One loop iteration, then 20 ms pass.
    void Frame() { session.Frame(); }
    void Frames(int n) { session.Frames(n); }

    void Press(std::uint8_t key) { session.Press(key); }
    void Release(std::uint8_t key) { session.Release(key); }

    platform::COLORREF Pixel(int x, int y) {
        return platform::GetPixel(game::FrmMain().picMain.hDC(), x, y);
    }
};

} // namespace testing_support
