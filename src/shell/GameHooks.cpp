/*
 * Holds one pointer to the hooks in force, aimed at a built-in default object until InstallHooks
 * changes it, so Hooks can return a reference without a null check.
 */
#include "shell/GameHooks.h"

#include "data/clsFiles.h"
#include "platform/system/ProgramFolder.h"

namespace game {

namespace {
GameHooks gDefaults;
GameHooks* gInstalled = &gDefaults;
} // namespace

std::string GameHooks::HistoryReadPath() {
    return platform::JoinPath(platform::ProgramFolder(), "History.ini");
}

// Calls the virtual read path, so a subclass overriding only that one moves the writing along with
// it.
std::string GameHooks::HistoryWritePath() {
    return HistoryReadPath();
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
    // clsFiles counts its files from 1.
    for (std::int32_t i = 1; i <= files.Count(); ++i) paths.push_back(files.FileNamePath(i));
    return paths;
}

GameHooks& Hooks() {
    return *gInstalled;
}

void InstallHooks(GameHooks* hooks) {
    gInstalled = hooks != nullptr ? hooks : &gDefaults;
}

} // namespace game
