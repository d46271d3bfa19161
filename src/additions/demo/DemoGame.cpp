/*
 * Ties a demo to the game at both ends of a run. Before it, the monster files are turned into a
 * list of names and hashes, which DemoCommand compares with the demo's own list to refuse a
 * playback; in play, the state of a try is read from the live main form. Both comparisons stop at
 * the first difference and put it in words, so a caller needs only to test for an empty string.
 */
#include "additions/demo/DemoGame.h"

#include "platform/system/FolderListing.h"
#include "platform/system/RegularFile.h"
#include "shell/Roster.h"
#include "shell/frmMain.h"
#include "world/GameHooks.h"

#include <algorithm>
#include <cstdio>

namespace additions {

namespace {

// A file's bytes; none for a file that cannot be read, or is a pipe (which would hold the demo's
// start for ever: the game refuses it at its turn, naming it).
std::string FileBytes(const std::string& path) {
    return platform::ReadWholeFile(path).bytes;
}

std::string Number(double value) {
    char text[32];
    // Seventeen significant digits tell any two unequal doubles apart, so a difference in the last
    // bit still shows: 0.1 prints as 0.10000000000000001. The longest result has 24 characters and
    // fits the buffer.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

} // namespace

std::vector<DemoMonster> DemoMonstersOf(const std::vector<std::string>& files) {
    std::vector<DemoMonster> monsters;
    for (const std::string& path : files) {
        const std::string name = platform::BareName(path);
        // The roster leaves out what is no monster; so does a demo.
        if (!game::IsMonsterFileName(name)) continue;
        monsters.push_back({DemoContentHash(FileBytes(path)), name});
    }
    return monsters;
}

std::string MonsterDifference(const std::vector<DemoMonster>& demo,
                              const std::vector<DemoMonster>& folder) {
    // Tells a monster that is missing from one that only stands elsewhere in the order.
    const auto named = [](const std::vector<DemoMonster>& list, const std::string& name) {
        return std::any_of(list.begin(), list.end(),
                           [&](const DemoMonster& m) { return m.name == name; });
    };
    for (std::size_t i = 0; i < std::max(demo.size(), folder.size()); ++i) {
        const std::string number = "monster " + std::to_string(i + 1);
        // Must come before demo[i] is read below. Every monster of the demo has matched by now, so
        // this one is extra.
        if (i >= demo.size())
            return "the Monsters folder has a monster the demo does not have: " +
                   DemoQuote(folder[i].name);
        // The size test guards folder[i]. With A, B, C in the demo and A, C in the folder, monster
        // 2 is reported missing; with A, C, B in the folder, B is found and the next test reports
        // the order instead.
        if (i >= folder.size() || (demo[i].name != folder[i].name && !named(folder, demo[i].name)))
            return "its " + number + ", " + DemoQuote(demo[i].name) +
                   ", is not in the Monsters folder";
        if (demo[i].name != folder[i].name)
            return "the Monsters folder has " + DemoQuote(folder[i].name) + " as " + number +
                   " where the demo has " + DemoQuote(demo[i].name);
        if (demo[i].hash != folder[i].hash)
            return "its " + number + ", " + DemoQuote(demo[i].name) +
                   ", is another picture in the Monsters folder (the contents differ)";
    }
    return "";
}

std::optional<DemoOutcome> CurrentOutcome() {
    if (game::StateNow() != game::GameState::Play || !game::FrmMainExists()) return std::nullopt;
    const game::frmMain& form = game::FrmMain();
    // Element 1 is the monster whose damage is reported, hence at least two elements.
    if (!form.mMan || form.mMonsters.size() < 2 || !form.mMonsters[1]) return std::nullopt;
    return DemoOutcome{game::MonstersLeft(), form.mMan->mState, form.mMan->mX, form.mMan->mY,
                       form.mMonsters[1]->mHitTotal};
}

std::string OutcomeDifference(const DemoOutcome& recorded, const DemoOutcome& played) {
    // Takes the recorded value first but prints the played one first: 1 and 0 give "monsters left
    // 0, recorded 1".
    const auto both = [](const std::string& what, const std::string& was, const std::string& is) {
        return what + " " + is + ", recorded " + was;
    };
    if (recorded.monstersLeft != played.monstersLeft)
        return both("monsters left", std::to_string(recorded.monstersLeft),
                    std::to_string(played.monstersLeft));
    if (recorded.manState != played.manState)
        return both("the swordsman's state", std::to_string(recorded.manState),
                    std::to_string(played.manState));
    // Compared exactly, with no tolerance, since a faithful playback repeats the same arithmetic.
    if (recorded.manX != played.manX || recorded.manY != played.manY)
        return both("the swordsman at", Number(recorded.manX) + ", " + Number(recorded.manY),
                    Number(played.manX) + ", " + Number(played.manY));
    if (recorded.hitTotal != played.hitTotal)
        return both("the monster's damage still to take", std::to_string(recorded.hitTotal),
                    std::to_string(played.hitTotal));
    return "";
}

} // namespace additions
