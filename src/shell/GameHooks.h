// The points where additions around the game may step in: before a frame reads the keys, after
// a frame has been drawn, and where the progress file lives. The game calls them; the default
// does nothing and keeps History.ini beside the program, so that with nothing installed the
// game runs exactly as it was written. The additions library installs its own.
#pragma once

#include <string>
#include <vector>

namespace game {

class GameHooks {
public:
    virtual ~GameHooks() = default;

    // Before the frame takes its snapshot of the key-state table.
    virtual void BeforeKeys() {}
    // After the frame has moved, drawn and shown everything.
    virtual void AfterFrame() {}

    // Where History.ini is read from at start and written to; a failed save names the second.
    virtual std::string HistoryReadPath();
    virtual std::string HistoryWritePath();

    // Every file the roster is made from, in the order the monsters come in: by default the
    // program's Monsters folder, walked as MonsterFilesIn walks it.
    virtual std::vector<std::string> MonsterFiles();
};

// The files of one monster folder and its sub-folders, in the game's own walking order.
std::vector<std::string> MonsterFilesIn(const std::string& folder);

// The hooks in force; InstallHooks(nullptr) goes back to the defaults.
GameHooks& Hooks();
void InstallHooks(GameHooks* hooks);

} // namespace game
