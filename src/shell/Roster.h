// The monster roster and the progress file History.ini: the roster's entries themselves are
// process-wide state (world/GameState.h).
#pragma once

#include "platform/runtime/RuntimeError.h"
#include "world/GameState.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

void LoadRoster();
// Writes History.ini; a failure is shown in a message box. An empty roster writes nothing.
void SaveRoster();
// The same, handing a failure back instead of showing it.
std::optional<platform::RuntimeError> TrySaveRoster();
// The picture file of the roster entry NextMonster picked under the name pName.
std::string MonsterPath(const std::string& pName);
std::string NextMonster();
void MonsterDefeated(const std::string& pName);
std::int32_t RosterCount(); // N, the number of roster entries
// Whether a file of the Monsters folder is a monster: a picture's extension, and no control
// character in its name (which History.ini, a line per monster, could not hold).
bool IsMonsterFileName(const std::string& pName);

// One line of History.ini: kept (true, with the record filled in) only when it has exactly one
// comma and something other than spaces on both sides of it.
struct HistoryRecord {
    std::string name;
    std::int32_t count = 0;
};
bool ParseHistoryLine(const std::string& line, HistoryRecord& record);
std::string RosterText(); // what SaveRoster writes

} // namespace game
