/*
 * Plays a fight in rounds: each turn of the loop looks at the monster and the swordsman afresh,
 * then waits, walks, crosses over, or climbs and strikes. No route is carried into the next round,
 * because the monster moves and its weak spots go. The trial runs the frames and holds the keys; a
 * new survey gives the cells, and a route planned on it goes to the trial to be followed. The
 * charged strike comes only when the route has ended and the monster is still at rest.
 */
#include "routeplay/Fighter.h"

#include "world/ColourRole.h"
#include "world/clsMonster.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace routes {

// Searches breadth-first, so the route found has the fewest steps. The start must be a usable
// cell, since it is indexed without a test.
MonsterSurvey::Route WayOver(const MonsterSurvey& survey, Cell from, MonsterSurvey::Side to) {
    const int w = survey.Width(), h = survey.Height(), m = MonsterSurvey::kMargin;
    const auto index = [&](Cell c) {
        return static_cast<std::size_t>(c.y + 1) * (w + 2 * m) + (c.x + m);
    };
    const auto solid = [&](int x, int y) {
        return y >= h || game::IsSolidRole(survey.RoleAt(x, y));
    };
    // Rows run from -1 to h - 1, hence h + 1 of them. An entry holds the queue position of the
    // cell it was reached from: -1 for the start, -2 for not yet seen.
    std::vector<int> parent(static_cast<std::size_t>(w + 2 * m) * (h + 1), -2);
    std::vector<Cell> queue{from};
    parent[index(from)] = -1;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const Cell c = queue[head];
        const bool beyond = to == MonsterSurvey::Side::Right ? c.x >= w : c.x < 0;
        if (beyond && c.y == h - 1) {
            MonsterSurvey::Route route;
            route.found = true;
            for (int at = static_cast<int>(head); at >= 0;
                 at = parent[index(queue[static_cast<std::size_t>(at)])])
                route.steps.push_back(
                    {queue[static_cast<std::size_t>(at)], MonsterSurvey::MoveKind::Step});
            std::reverse(route.steps.begin(), route.steps.end());
            route.steps.front().kind = MonsterSurvey::MoveKind::Start;
            return route;
        }
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const Cell n{c.x + dx, c.y + dy};
                if ((dx == 0 && dy == 0) || !survey.Usable(n) || parent[index(n)] != -2) continue;
                // A diagonal is refused only when both cells beside it are solid; with one open he
                // can go round the corner.
                if (dx != 0 && dy != 0 && solid(n.x, c.y) && solid(c.x, n.y)) continue;
                parent[index(n)] = static_cast<int>(head);
                queue.push_back(n);
            }
    }
    return {};
}

bool Fighter::Settled() const {
    const game::clsMonster& m = trial_.Monster();
    // A monster 12 cells high rests at mY = -11, since -11 + 12 = 1.
    return m.mState == 2 && m.mAngryCounter == 0 && m.mSY == 0 && std::floor(m.mY) + m.mHeight == 1;
}

int Fighter::Choose(const MonsterSurvey& survey, Cell from, MonsterSurvey::Route& route) const {
    int best = -1;
    for (int s = 0; s < static_cast<int>(survey.WeakSpots().size()); ++s) {
        MonsterSurvey::Route r = survey.RouteFrom(from, s);
        if (!r.found) continue;
        // Only a strictly better route replaces the one held, so a tie keeps the earlier spot:
        // lengths 9, 6, 6 choose spot 1.
        const bool better =
            best < 0 ||
            (aim_ == Aim::Highest ? survey.WeakSpots()[static_cast<std::size_t>(s)].topLeft.y <
                                        survey.WeakSpots()[static_cast<std::size_t>(best)].topLeft.y
                                  : r.steps.size() < route.steps.size());
        if (better) {
            best = s;
            route = std::move(r);
        }
    }
    return best;
}

std::string Fighter::Fight(const std::function<bool()>& done, long limit) {
    const long end = trial_.Frames() + limit;
    const game::clsMonster& monster = trial_.Monster();
    const auto after = [this] { return " after " + std::to_string(strikes_) + " strikes"; };
    while (monster.mState != 3 && !done()) {
        if (trial_.Frames() >= end) return "out of time" + after();
        if (!View().alive) return "the swordsman died" + after();
        if (!Settled()) { // rising, kicked up or shaking: hold on and wait
            trial_.HeldKeys().Hold(View().hanging ? std::set<std::uint8_t>{kX}
                                                  : std::set<std::uint8_t>{});
            trial_.Step();
            continue;
        }
        const MonsterSurvey survey = trial_.LiveSurvey();
        const ManView man = View();
        const bool ground = man.standing && man.cell.y == survey.Height() - 1;
        if (!survey.Usable(man.cell)) {
            // On the ground away from the monster: walk up to it; otherwise wait to land.
            std::set<std::uint8_t> keys;
            if (ground && man.cell.x < 0) keys.insert(kRight);
            if (ground && man.cell.x >= survey.Width()) keys.insert(kLeft);
            trial_.HeldKeys().Hold(keys);
            trial_.Step();
            continue;
        }
        // Will point to the trial's follower, which refers to this round's survey, so it must not
        // be kept beyond the round.
        RouteFollower* arrived = nullptr;
        const bool wrongSide =
            side_ && ground &&
            (*side_ == MonsterSurvey::Side::Right ? man.cell.x < 0 : man.cell.x >= survey.Width());
        if (wrongSide) {
            MonsterSurvey::Route over = WayOver(survey, man.cell, *side_);
            if (!over.found) return "no way over the monster from " + std::to_string(man.cell.x);
            ++crossings_;
            trial_.Follow(survey, -1, std::move(over), arrived, 20000, done);
            continue;
        }
        MonsterSurvey::Route route;
        const int spot = Choose(survey, man.cell, route);
        if (spot < 0)
            return "no weak spot can be reached from " + std::to_string(man.cell.x) + ", " +
                   std::to_string(man.cell.y) + after();
        // done() is asked before every frame, on a route too: a fight may be over half-way up one.
        const std::string failure = trial_.Follow(survey, spot, route, arrived, 20000, done);
        // done() ended the climb; the loop condition asks it again and decides.
        if (failure == RouteTrial::kLeftRoute) continue;
        if (!failure.empty()) return failure + after();
        // The monster may have stirred during the climb, and a charge takes many frames, so wait
        // for rest and plan again.
        if (!Settled()) continue;
        const std::int32_t index = monster.mMonsterMoveIndex;
        int frames = 0;
        if (ChargeAndStrike(
                trial_.HeldKeys(), arrived->Route().dx, arrived->Route().dy, View().hanging,
                [this] { trial_.Step(); }, frames))
            ++strikes_;
        // Judged by the move index alone, so a strike adds at most one, whatever ChargeAndStrike
        // returned.
        if (monster.mMonsterMoveIndex != index) ++weakSpotsGone_;
    }
    return "";
}

} // namespace routes
