/*
 * Holds the pointer through which the game reaches its hooks, the default answers that need more
 * than an empty body, and small queries over the global state. Hooks() gives the object installed
 * last or the built-in one, so its callers need no null check. The queries read the globals at the
 * moment of the call and keep nothing.
 */
#include "world/GameHooks.h"

#include "data/clsFiles.h"
#include "platform/system/ProgramFolder.h"
#include "sound/kelBassSound.h"
#include "world/GameState.h"

namespace game {

namespace {
GameHooks gDefaults;
// The pointer does not own its target, so an installed object must stay alive until another is
// installed or InstallHooks(nullptr) takes it out.
GameHooks* gInstalled = &gDefaults;
} // namespace

std::string GameHooks::HistoryReadPath() {
    return platform::JoinPath(platform::ProgramFolder(), "History.ini");
}

// Goes through the virtual read path, so a class that overrides only HistoryReadPath moves the
// writing as well.
std::string GameHooks::HistoryWritePath() {
    return HistoryReadPath();
}

std::string GameHooks::UnsavedProgressAdvice(const std::string& /*pWritePath*/) {
    return ", and must be able to write there; move the game's folder to a place of your own to "
           "keep your progress.";
}

std::vector<std::string> GameHooks::MonsterFiles() {
    // Chosen: Case in names. On Linux the folder is "Monsters" exactly; "monsters" is another.
    return MonsterFilesIn(platform::JoinPath(platform::ProgramFolder(), "Monsters"));
}

std::vector<std::string> MonsterFilesIn(const std::string& folder) {
    clsFiles files;
    files.Initialize(folder);
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(files.Count()));
    for (std::int32_t i = 1; i <= files.Count(); ++i) paths.push_back(files.FileNamePath(i));
    return paths;
}

GameHooks& Hooks() {
    return *gInstalled;
}

void InstallHooks(GameHooks* hooks) {
    gInstalled = hooks != nullptr ? hooks : &gDefaults;
}

GameState StateNow() {
    return static_cast<GameState>(gStateNow);
}

GameState StateWanted() {
    return static_cast<GameState>(gStateWanted);
}

const clsKeyboard* Keyboard() {
    return gKeyboard.get();
}

bool AudioReady() {
    return gAudioReady;
}

std::int32_t ScreenWidth() {
    return gScreenWidth;
}

std::int32_t ScreenHeight() {
    return gScreenHeight;
}

std::int32_t FieldWidth() {
    return gFieldWidth;
}

double FieldX(double pX) {
    // Not rounded: with cells 8 pixels wide and gViewX 400, x 10 gives 480.
    return pX * gPixelWidth + gViewX;
}

std::int32_t MonstersLeft() {
    return gMonstersLeft;
}

std::vector<std::string> RosterFiles() {
    std::vector<std::string> files;
    // Skipping the unused entry puts roster entry 1 at index 0. RosterCounts shifts the same way,
    // so the two lists match index by index.
    for (std::size_t e = 1; e < gRoster.size(); ++e) files.push_back(gRoster[e].path);
    return files;
}

std::vector<std::int32_t> RosterCounts() {
    std::vector<std::int32_t> counts;
    for (std::size_t e = 1; e < gRoster.size(); ++e) counts.push_back(gRoster[e].count);
    return counts;
}

} // namespace game
