// A whole fight played by the code player from the game's start, with the keyboard alone and
// never F: it waits while the monster comes on, is kicked up or shakes, walks up to it, climbs
// the survey's route to a weak spot still standing and strikes it with a charged sword, again and
// again. The route tests fight the first monster with it; route-demo records its fights as demos.
#pragma once

#include "routeplay/RouteTrial.h"
#include "survey/MonsterSurvey.h"

#include <functional>
#include <optional>
#include <string>

namespace routes {

class Fighter {
public:
    // Which weak spot to climb to next: the one with the shortest route from where he is, or
    // the highest on the body (the longest climb, for showing one).
    enum class Aim { Nearest, Highest };

    explicit Fighter(RouteTrial& trial) : trial_(trial) {}

    // With a side, every climb from the ground starts on that side: standing on the ground on
    // the other, he first climbs over the monster.
    void FromSide(MonsterSurvey::Side side) { side_ = side; }
    void AimAt(Aim aim) { aim_ = aim; }

    // Fights the monster on the field until done() says so (asked before each frame he moves, on a
    // route too), the monster is defeated, or the frames run out: "" when it stopped for the first
    // two, else what went wrong (the swordsman died, no route, out of time).
    std::string Fight(const std::function<bool()>& done, long limit);

    int Strikes() const { return strikes_; }
    int WeakSpotsGone() const { return weakSpotsGone_; }
    int Crossings() const { return crossings_; }

private:
    // The monster stands on the ground at rest: a route planned now stays true.
    bool Settled() const;
    // The weak spot to climb to from cell `from`, and its route; -1 when none can be reached.
    int Choose(const MonsterSurvey& survey, MonsterSurvey::Cell from,
               MonsterSurvey::Route& route) const;

    RouteTrial& trial_;
    std::optional<MonsterSurvey::Side> side_;
    Aim aim_ = Aim::Nearest;
    int strikes_ = 0, weakSpotsGone_ = 0, crossings_ = 0;
};

// A way over the monster to the ground beyond its other end, by the cells he can stand or cling
// on: a new player who wants the other side climbs over. Not found when there is none.
MonsterSurvey::Route WayOver(const MonsterSurvey& survey, MonsterSurvey::Cell from,
                             MonsterSurvey::Side to);

} // namespace routes
