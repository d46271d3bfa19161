#include "shell/GameHooks.h"

#include "platform/system/ProgramFolder.h"

namespace game {

namespace {
GameHooks gDefaults;
GameHooks* gInstalled = &gDefaults;
} // namespace

std::string GameHooks::HistoryReadPath() {
    return platform::JoinPath(platform::ProgramFolder(), "History.ini");
}

std::string GameHooks::HistoryWritePath() {
    return HistoryReadPath();
}

GameHooks& Hooks() {
    return *gInstalled;
}

void InstallHooks(GameHooks* hooks) {
    gInstalled = hooks != nullptr ? hooks : &gDefaults;
}

} // namespace game
