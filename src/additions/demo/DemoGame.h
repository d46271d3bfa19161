// The game as a demo sees it: the monsters its roster is made of, and how a try stands.
#pragma once

#include "additions/demo/Demo.h"

#include <optional>
#include <string>
#include <vector>

namespace additions {

// The roster's monsters from these files, as the game takes them (pictures only, by their bare
// names), each with the hash of its content; a file that cannot be read hashes as empty.
std::vector<DemoMonster> DemoMonstersOf(const std::vector<std::string>& files);

// The first difference between a demo's monsters and a folder's, in words; "" when none.
std::string MonsterDifference(const std::vector<DemoMonster>& demo,
                              const std::vector<DemoMonster>& folder);

// How the play frame just run left the world; nothing outside play.
std::optional<DemoOutcome> CurrentOutcome();

// The first difference between a try's recorded outcome and the one played, in words; "" when
// none.
std::string OutcomeDifference(const DemoOutcome& recorded, const DemoOutcome& played);

} // namespace additions
