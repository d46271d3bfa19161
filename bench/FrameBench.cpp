// One whole frame of the game without showing it: the swordsman charging his sword against a
// large monster, a full pool of particles, the shipped scenery, at three field sizes.
#include "platform/gdi/GdiObjects.h"
#include "platform/pictures/GifWriter.h"
#include "shell/HeadlessSession.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The shipped pictures and one large monster in the program folder: 320 x 120 picture pixels,
// a body map of 960 x 720 screen pixels, with grip, flesh, weak spots and holes.
void FillProgramFolder(const fs::path& folder) {
    const char* shipped = std::getenv("BENCH_GAME_DIR");
    fs::copy(fs::path(shipped != nullptr ? shipped : "build/game") / "images", folder / "images",
             fs::copy_options::recursive);
    platform::Bitmap picture(320, 120, false);
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 320; ++x) {
            const double u = (x - 160) / 160.0, v = (y - 60) / 60.0;
            platform::COLORREF c = 0;
            if (u * u + v * v < 1) {
                c = (x / 8 + y / 4) % 5 == 0     ? platform::RGB(148, 190, 57)
                    : (x / 6 + y / 3) % 7 == 0   ? platform::RGB(214, 210, 70)
                    : (x % 40 < 3 && y % 30 < 3) ? platform::RGB(255, 255, 255)
                    : (x * y) % 11 == 0          ? platform::RGB(60, 60, 60)
                                                 : platform::RGB(120, 150, 200);
            }
            picture.ColourRow(y)[x] = platform::ToPixel(c);
        }
    }
    platform::SaveGif(picture, (folder / "Monsters" / "01 Large_Fixture 5.gif").string());
}

void BM_MainLoop(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    game::HeadlessSession session("frame-bench");
    FillProgramFolder(session.Folder());
    session.Start(width, height, game::DisplayProfile::Desktop, 7);
    session.Frame(); // the first play frame builds the world
    game::frmMain& form = game::FrmMain();
    // The monster stands beside the swordsman; he walks and charges against it.
    game::clsMonster& monster = form.Monster(1);
    monster.mX = 2;
    monster.mState = 2;
    monster.mY = 1 - monster.mHeight;
    session.Press(90);
    session.Press(39);
    session.Frames(50);
    int frame = 0;
    for (auto _ : state) {
        // Keep the pool full: every slot alive, thrown from around the fight.
        if (frame++ % 50 == 0)
            for (int i = 0; i < game::clsParticles::kCount; ++i)
                form.mParticles->Add(form.mMan->mX + i % 40, -20.0 - i / 10, 0.1, -0.5, 1,
                                     static_cast<std::int32_t>(platform::RGB(128, 128, 128)));
        session.Frame();
    }
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            state.counters["peak_rss_mb"] = std::stod(line.substr(6)) / 1024;
}
BENCHMARK(BM_MainLoop)
    ->Args({1024, 768})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond);

} // namespace
