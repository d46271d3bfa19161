// Shows a monster maker how a monster moves before anyone plays it:
//
//     monster-preview FILE -o OUT.gif [--seconds N] [--step N] [--images DIR]
//
// loads the monster into the game running without a screen (the real world code; the swordsman
// takes no part) and runs each of its three movement codes in turn for a few seconds, writing an
// animated GIF of the play field around it. A progress line on standard error shows how far it
// is. A name the game rejects or a picture that does not load stops it with one line naming the
// file; the other problems monster-check finds are listed the same way and give status 1, but
// the preview is still written.
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/pictures/GifWriter.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/system/Clock.h"
#include "platform/system/Environment.h"
#include "platform/system/FileSystem.h"
#include "shell/HeadlessSession.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "survey/ImagesFolder.h"
#include "survey/MonsterSurvey.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#ifndef GAME_IMAGES_DIR
#define GAME_IMAGES_DIR "images"
#endif

namespace {

namespace fs = std::filesystem;

// A GIF frame stays under this many pixels: the field is sampled every n-th pixel both ways.
constexpr long kFramePixels = 200000;

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: monster-preview FILE -o OUT.gif [--seconds N] [--step N] [--images DIR]\n"
                 "\n"
                 "Runs the monster in the game without a screen, each of its three movement\n"
                 "codes in turn, and writes an animated GIF of the play field around it.\n"
                 "\n"
                 "  -o OUT.gif      the animation to write\n"
                 "  --seconds N     seconds of play for each movement code (default 4)\n"
                 "  --step N        one GIF frame every N game frames of 20 ms (default 5)\n"
                 "  --images DIR    the game's images folder (default %s)\n"
                 "  --help          show this text\n",
                 game::DefaultImagesFolder(GAME_IMAGES_DIR).c_str());
}

using BitmapPtr = platform::GdiPtr<platform::Bitmap>;

// Every n-th pixel of the field in both directions.
BitmapPtr Sample(const platform::Bitmap& field, int n) {
    BitmapPtr frame(platform::CreateBitmap(field.width / n, field.height / n, 1, 32, nullptr));
    for (int y = 0; y < frame->height; ++y)
        for (int x = 0; x < frame->width; ++x)
            frame->ColourRow(y)[x] = field.ColourRow(y * n)[x * n];
    return frame;
}

// Chosen: The preview shows the field alone. A GIF frame holds 256 colours. The play field rarely
// has more, but should it (a monster of many shades), the rarest colours give way to the nearest of
// the 255 commonest: a preview need not be exact, unlike the game's own pictures.
void FitColours(platform::Bitmap& frame) {
    std::unordered_map<std::uint32_t, long> count;
    for (const std::uint32_t pixel : frame.colour) ++count[pixel];
    if (count.size() <= 256) return;
    std::vector<std::pair<long, std::uint32_t>> byCount;
    for (const auto& [pixel, n] : count) byCount.push_back({n, pixel});
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    byCount.resize(255);
    std::unordered_map<std::uint32_t, std::uint32_t> nearest;
    const auto distance = [](std::uint32_t a, std::uint32_t b) {
        long d = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const long c =
                static_cast<long>((a >> shift) & 255) - static_cast<long>((b >> shift) & 255);
            d += c * c;
        }
        return d;
    };
    for (std::uint32_t& pixel : frame.colour) {
        auto found = nearest.find(pixel);
        if (found == nearest.end()) {
            std::uint32_t best = byCount[0].second;
            for (const auto& [n, kept] : byCount)
                if (distance(pixel, kept) < distance(pixel, best)) best = kept;
            found = nearest.emplace(pixel, best).first;
        }
        pixel = found->second;
    }
}

// Chosen: The preview shows the field alone. It keeps the camera on the monster: the swordsman is
// out of play (he takes no input and is not
// drawn), and the view follows him, so he is put at the monster's middle before every frame.
void CentreViewOnMonster() {
    game::frmMain& form = game::FrmMain();
    const game::clsMonster& monster = form.Monster(1);
    game::clsMan& man = *form.mMan;
    man.mState = 2;
    man.mX = monster.mX + monster.mWidth / 2.0;
    man.mY = std::min(0.0, monster.mY + monster.mHeight / 2.0);
    man.mSX = man.mSY = 0;
}

struct Options {
    std::string file, out, images = game::DefaultImagesFolder(GAME_IMAGES_DIR);
    int seconds = 4, step = 5;
};

bool ReadNumber(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || n < low || n > high) return false;
    value = static_cast<int>(n);
    return true;
}

int Run(const Options& options) {
    const game::MonsterSurvey survey = game::MonsterSurvey::FromFile(options.file);
    // Chosen: Preview of a monster with problems.
    for (const std::string& problem : survey.Problems())
        std::fprintf(stderr, "%s\n", problem.c_str());
    if (!survey.NameOk() || !survey.PictureOk()) return 1;
    if (!fs::is_directory(platform::FilePath(options.images))) {
        std::fprintf(stderr, "monster-preview: '%s' is not the game's images folder (--images)\n",
                     options.images.c_str());
        return 1;
    }

    // A desktop that holds the monster with room around it: the view keeps the ground at least
    // 30 % of the field below its middle, so the field is made 1.6 times the monster's height.
    const int width = std::clamp(survey.Width() * 3 + 480, 640, 3840);
    const int height =
        std::clamp(static_cast<int>(std::ceil(survey.Height() * 6 * 1.6)) + 240, 480, 4320);
    int sample = 1;
    while (static_cast<long>(width / sample) * (height / sample) > kFramePixels) ++sample;

    // A program folder of the preview's own: the game's images and the one monster.
    game::HeadlessSession session("monster-preview");
    fs::copy(platform::FilePath(options.images), session.Folder() / "images",
             fs::copy_options::recursive);
    fs::copy_file(platform::FilePath(options.file),
                  session.Folder() / "Monsters" / platform::FilePath(options.file).filename());
    session.Start(width, height);
    session.Frame(); // the play form is laid out and the monster loaded
    game::frmMain& form = game::FrmMain();
    // Chosen: The preview shows the field alone: no title slides, no name in the corner.
    form.mTextCounter = 4;
    form.mTextUntil = platform::Now() - std::chrono::hours(24);
    game::gNameShownUntil = platform::Now();
    CentreViewOnMonster();
    game::gCameraX = std::floor(form.mMan->mX) * game::gPixelWidth;
    game::gCameraY = std::floor(form.mMan->mY) * game::gPixelHeight;

    // Each frame goes to the file as it is made: ten minutes a code at every frame would hold
    // some 65 GB of frames in memory.
    platform::AnimatedGifWriter gif(options.out, 2 * options.step);
    int frameWidth = 0, frameHeight = 0;
    const int perCode = options.seconds * 50;
    for (int code = 1; code <= 3; ++code) {
        form.Monster(1).mMonsterMoveIndex = code;
        for (int f = 0; f < perCode; ++f) {
            CentreViewOnMonster();
            session.Frame();
            if (f % options.step == 0) {
                const BitmapPtr frame = Sample(session.Field(), sample);
                FitColours(*frame);
                gif.Add(*frame);
                frameWidth = frame->width;
                frameHeight = frame->height;
            }
            if (f % 25 == 0 || f == perCode - 1)
                std::fprintf(stderr, "\rmonster-preview: code %d of 3 (%d), %5.1f of %d s", code,
                             form.Monster(1).MoveCode(code), (f + 1) / 50.0, options.seconds);
        }
    }
    std::fprintf(stderr, "\n");
    gif.Finish();
    std::printf("%s: %zu frames of %d x %d, %d ms each\n", options.out.c_str(), gif.Frames(),
                frameWidth, frameHeight, 20 * options.step);
    return survey.Problems().empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        } else if (arg == "-o" && hasValue) {
            options.out = argv[++i];
        } else if (arg == "--images" && hasValue) {
            options.images = argv[++i];
        } else if (arg == "--seconds" && hasValue) {
            if (!ReadNumber(argv[++i], 1, 600, options.seconds)) {
                std::fprintf(stderr, "monster-preview: --seconds takes a whole number, 1 to 600\n");
                return 2;
            }
        } else if (arg == "--step" && hasValue) {
            if (!ReadNumber(argv[++i], 1, 500, options.step)) {
                std::fprintf(stderr, "monster-preview: --step takes a whole number, 1 to 500\n");
                return 2;
            }
        } else if (arg.rfind("-", 0) == 0 || !options.file.empty()) {
            std::fprintf(stderr, "monster-preview: unexpected %s\n", arg.c_str());
            Usage(stderr);
            return 2;
        } else {
            options.file = arg;
        }
    }
    if (options.file.empty() || options.out.empty()) {
        Usage(stderr);
        return 2;
    }
    // No window and no sound card: the preview draws off screen.
    platform::SetEnvironmentDefault("SDL_VIDEODRIVER", "dummy");
    platform::SetEnvironmentDefault("SDL_AUDIODRIVER", "dummy");
    platform::SetEnvironmentDefault("ALSOFT_DRIVERS", "null");
    try {
        return Run(options);
    } catch (const platform::RuntimeError& error) {
        std::fprintf(stderr, "\n%s: %s\n", options.file.c_str(), error.Text().c_str());
        return 1;
    } catch (const fs::filesystem_error& error) {
        std::fprintf(stderr, "\n%s: %s\n", options.file.c_str(), error.what());
        return 1;
    }
}
