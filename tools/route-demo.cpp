// Records a fight of the code player as a demo, through the game's own recorder:
//
//     route-demo [--screen WxH] [--program NAME] [--seed N] [--highest] [--weak-spots N]
//                [--into-red] [--after FRAMES] [--images DIR] MONSTERS OUT.dem
//
// The headless game starts with the pictures of the folder MONSTERS, on a desktop of WxH (1024 x
// 768 unless told), from seed N (1), and the code player fights the first monster from the start,
// with the keyboard alone: it climbs the survey's routes to the nearest weak spot still standing
// (with --highest, the highest: the longest climb) and strikes it with a charged sword, until N
// weak spots have given way (3, a defeat). With --into-red he climbs the same way, but the first
// time he clings above red with nothing solid between (a burning vent crossed holding on), he lets
// go and falls into it: a new player's death on red. Then it lets go of the keys, watches FRAMES
// more frames (200) and presses Esc; the demo names the program NAME (brontide_1024x768). A long
// fight played frame by frame and by the game's own recorder plays back in the real programs with
// --play and --timedemo. The last line on standard output is the one such a playback prints at
// its end. Status 1 when the fight went wrong (the swordsman died, no route, no fall into red), 2
// on a usage error.
#include "additions/Additions.h"
#include "additions/demo/DemoCommand.h"
#include "additions/demo/DemoGame.h"
#include "additions/demo/DemoRecorder.h"
#include "routeplay/Fighter.h"
#include "routeplay/RouteTrial.h"
#include "shell/HeadlessSession.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "survey/ImagesFolder.h"
#include "world/ColourRole.h"
#include "world/GameHooks.h"
#include "world/clsMan.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#ifndef GAME_IMAGES_DIR
#define GAME_IMAGES_DIR "images"
#endif

namespace {

namespace fs = std::filesystem;

struct Options {
    int width = 1024, height = 768;
    std::string program = "brontide_1024x768";
    std::uint64_t seed = 1;
    bool highest = false;
    bool intoRed = false;
    int weakSpots = 3;
    int after = 200;
    std::string images = game::DefaultImagesFolder(GAME_IMAGES_DIR);
    std::string monsters, out;
};

int Usage(const std::string& problem) {
    std::fprintf(stderr,
                 "route-demo: %s\n"
                 "usage: route-demo [--screen WxH] [--program NAME] [--seed N] [--highest]\n"
                 "                  [--weak-spots N] [--into-red] [--after FRAMES] [--images DIR]\n"
                 "                  MONSTERS OUT.dem\n",
                 problem.c_str());
    return 2;
}

std::string Quoted(const std::string& text) {
    std::string quoted(1, '\'');
    quoted += text;
    quoted += '\'';
    return quoted;
}

// A whole number from a command-line value, within [low, high]; false when it is not one.
bool Number(const char* text, long long low, long long high, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high;
}

// He clings where letting go drops him onto red: nothing solid between him and it.
bool OverRed() {
    const routes::ManView man = routes::View();
    if (!man.alive || !man.hanging) return false;
    game::frmMain& field = game::FrmMain();
    const double x = field.mMan->mX, y = std::floor(field.mMan->mY);
    for (double below = y + 1; below <= 0; ++below) { // the ground is row 1
        const std::int32_t colour = field.GetColour(x, below);
        if (colour != -2) return game::IsRed(colour);
    }
    return false;
}

// Plays the fight and writes the demo; the status.
int Record(const Options& options) {
    game::HeadlessSession session("route-demo");
    for (const auto& [from, to, what] :
         {std::tuple{options.images, "images", "the game's images"},
          std::tuple{options.monsters, "Monsters", "the monsters"}}) {
        std::error_code error;
        fs::copy(from, session.Folder() / to,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "route-demo: cannot copy %s from '%s': %s\n", what, from.c_str(),
                         error.message().c_str());
            return 1;
        }
    }

    // The additions as the programs install them, with nothing of the player's own: a Controls.ini
    // or a Sounds folder must not reach a demo meant for everyone.
    additions::DemoRecorder recorder(options.out, options.program);
    additions::Additions added(additions::Installation{session.Folder().string(), false},
                               (session.Folder() / "data").string(), "");
    added.SetDemo(&recorder);
    game::InstallHooks(&added);
    session.Start(options.width, options.height, game::DisplayProfile::Desktop, options.seed);

    routes::RouteTrial trial(session);
    trial.Step();
    if (game::gMonstersLeft == 0) {
        game::InstallHooks(nullptr);
        std::fprintf(stderr, "route-demo: '%s' holds no monster to fight\n",
                     options.monsters.c_str());
        return 1;
    }
    routes::Fighter fighter(trial);
    if (options.highest) fighter.AimAt(routes::Fighter::Aim::Highest);
    std::string failure = fighter.Fight(
        [&] { return options.intoRed ? OverRed() : fighter.WeakSpotsGone() >= options.weakSpots; },
        400000);
    if (failure.empty() && options.intoRed) {
        if (!OverRed()) {
            failure = "the monster was defeated before he clung above red";
        } else {
            trial.UseKeys(routes::Keys()); // every key let go: he drops
            for (int i = 0; i < 500 && routes::View().alive; ++i) trial.Step();
            const game::clsMan& man = *game::FrmMain().mMan;
            if (routes::View().alive ||
                !game::IsRed(game::FrmMain().GetColour(man.mX, std::floor(man.mY) + 1)))
                failure = "he let go above red and did not fall into it";
        }
    }
    if (!failure.empty()) {
        game::InstallHooks(nullptr);
        std::fprintf(stderr, "route-demo: the fight went wrong: %s\n", failure.c_str());
        return 1;
    }
    trial.UseKeys(routes::Keys());
    for (int i = 0; i < options.after && game::gStateNow == 1; ++i) trial.Step();
    session.Press(27); // Esc: the run ends as a player ends it
    for (int i = 0; i < 10 && game::gStateNow == 1; ++i) session.Frame();
    session.Release(27);
    const std::vector<std::int32_t> counts = game::RosterCounts();
    const std::int32_t left = game::gMonstersLeft;
    const std::string written = recorder.Write();
    game::InstallHooks(nullptr);
    session.Stop();

    std::printf("%d strikes, %d weak spots gone, %ld frames played\n", fighter.Strikes(),
                fighter.WeakSpotsGone(), trial.Frames());
    if (!written.empty()) {
        std::fprintf(stderr, "route-demo: %s\n", written.c_str());
        return 1;
    }
    long long defeats = 0;
    for (const std::int32_t count : counts) defeats += count;
    const additions::DemoFile demo = additions::ReadDemoFile(options.out);
    if (!demo.demo) {
        std::fprintf(stderr, "route-demo: the demo written does not read back: %s\n",
                     demo.problem.c_str());
        return 1;
    }
    std::uint64_t frames = 0;
    for (const additions::DemoTry& attempt : demo.demo->tries) frames += attempt.Frames();
    std::printf("Demo played: %llu of %llu frames, 1 of 1 try; monsters left: %d; defeats: %lld\n",
                static_cast<unsigned long long>(frames), static_cast<unsigned long long>(frames),
                left, defeats);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long long n = 0, m = 0;
        if (arg == "--highest") {
            options.highest = true;
        } else if (arg == "--into-red") {
            options.intoRed = true;
        } else if (arg == "--screen" && hasValue) {
            const std::string size = argv[++i];
            const std::size_t x = size.find('x');
            if (x == std::string::npos || !Number(size.substr(0, x).c_str(), 320, 8192, n) ||
                !Number(size.substr(x + 1).c_str(), 240, 8192, m))
                return Usage(Quoted(size) + " is no screen size like 1024x768");
            options.width = static_cast<int>(n);
            options.height = static_cast<int>(m);
        } else if (arg == "--program" && hasValue) {
            options.program = argv[++i];
        } else if (arg == "--images" && hasValue) {
            options.images = argv[++i];
        } else if ((arg == "--seed" || arg == "--weak-spots" || arg == "--after") && hasValue) {
            const long long high = arg == "--weak-spots" ? 3
                                   : arg == "--after"    ? 100000
                                                         : 1LL << 53;
            if (!Number(argv[++i], arg == "--weak-spots" ? 1 : 0, high, n))
                return Usage(Quoted(argv[i]) + " is no value for " + arg);
            if (arg == "--seed") options.seed = static_cast<std::uint64_t>(n);
            if (arg == "--weak-spots") options.weakSpots = static_cast<int>(n);
            if (arg == "--after") options.after = static_cast<int>(n);
        } else if (arg.rfind("--", 0) == 0) {
            return Usage("unknown option " + Quoted(arg));
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) return Usage("a monsters folder and a demo file to write are needed");
    options.monsters = files[0];
    options.out = files[1];

    try {
        return Record(options);
    } catch (const std::exception& error) { // a picture the game cannot read, say
        std::fprintf(stderr, "route-demo: %s\n", error.what());
        return 1;
    }
}
