#include "routeplay/RouteFollower.h"

#include "shell/frmMain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace routes {

using Kind = MonsterSurvey::MoveKind;

ManView View() {
    game::frmMain& form = game::FrmMain();
    const game::clsMan& man = *form.mMan;
    const game::clsMonster& monster = form.Monster(1);
    ManView view;
    view.x = man.mX - std::floor(monster.mX);
    view.y = man.mY - std::floor(monster.mY);
    // The cell as the game finds it (Int of each coordinate): the difference of two floors, not
    // the floor of a difference, which rounding can put across a cell edge.
    view.cell = {static_cast<int>(std::floor(man.mX) - std::floor(monster.mX)),
                 static_cast<int>(std::floor(man.mY) - std::floor(monster.mY))};
    view.hanging = man.mAttachMonster != 0;
    view.standing = !view.hanging && man.mLanded == 15 && man.mSY == 0;
    view.onFooting = man.mLanded == 15 && man.mSY == 0; // hanging too: the frame ended on footing
    view.speedX = man.mSX;
    view.strength = man.mStrength;
    view.recover = man.mRecover;
    view.alive = man.mState == 1;
    return view;
}

RouteFollower::RouteFollower(const MonsterSurvey& survey, MonsterSurvey::Route route)
    : survey_(survey), route_(std::move(route)) {
    SplitDiagonals();
}

bool RouteFollower::Footing(Cell c) const {
    return c.y + 1 >= survey_.Height() || game::IsSolidRole(survey_.RoleAt(c.x, c.y + 1));
}

bool RouteFollower::Cling(Cell c) const {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx != 0 || dy != 0) && game::IsGripRole(survey_.RoleAt(c.x + dx, c.y + dy)))
                return true;
    return false;
}

// The game moves him one axis at a time at cell edges, so a diagonal step goes through one of
// the two cells beside it where either is a cell he can be on.
void RouteFollower::SplitDiagonals() {
    std::vector<MonsterSurvey::RouteStep> steps;
    for (std::size_t i = 0; i < route_.steps.size(); ++i) {
        const MonsterSurvey::RouteStep& step = route_.steps[i];
        if (i > 0 && step.kind == Kind::Step) {
            const Cell c = steps.back().cell, n = step.cell;
            if (c.x != n.x && c.y != n.y) {
                const Cell vertical{c.x, n.y}, horizontal{n.x, c.y};
                // Hanging, climb first; standing, walk first.
                const bool hanging = !Footing(c);
                const Cell first = hanging ? vertical : horizontal;
                const Cell second = hanging ? horizontal : vertical;
                if (survey_.Usable(first))
                    steps.push_back({first, Kind::Step});
                else if (survey_.Usable(second))
                    steps.push_back({second, Kind::Step});
            }
        }
        steps.push_back(step);
    }
    route_.steps = std::move(steps);
}

double RouteFollower::HangingCost(std::size_t from) const {
    double cost = 0;
    for (std::size_t j = from + 1; j < route_.steps.size(); ++j) {
        const Cell cell = route_.steps[j].cell, previous = route_.steps[j - 1].cell;
        if (Footing(cell)) break;
        cost += (cell.y != previous.y ? 17 : 10) * 0.075;
    }
    return cost;
}

bool RouteFollower::Track(const ManView& man) {
    const std::size_t last = std::min(route_.steps.size() - 1, at_ + 8);
    for (std::size_t j = last + 1; j-- > at_;)
        if (route_.steps[j].cell == man.cell) {
            if (j != at_) {
                at_ = j;
                sinceProgress_ = 0;
                attempt_ = 0;
            }
            return true;
        }
    return false;
}

std::string RouteFollower::Describe() const {
    const Cell c = route_.steps[at_].cell;
    std::string text = "at route step " + std::to_string(at_) + " of " +
                       std::to_string(route_.steps.size() - 1) + " (cell " + std::to_string(c.x) +
                       ", " + std::to_string(c.y) + ")";
    if (at_ + 1 < route_.steps.size()) {
        const Cell n = route_.steps[at_ + 1].cell;
        text += ", next " + std::to_string(n.x) + ", " + std::to_string(n.y) +
                (route_.steps[at_ + 1].kind == Kind::Fall ? " by a fall" : "");
    }
    double most = 0;
    for (std::size_t j = 0; j < route_.steps.size(); ++j)
        if (Footing(route_.steps[j].cell)) most = std::max(most, HangingCost(j));
    text += "; the route hangs for up to " + std::to_string(static_cast<int>(most)) +
            " grip strength between footings (he has 100)";
    text += "; the swordsman is at " + std::to_string(last_.x) + ", " + std::to_string(last_.y) +
            (last_.hanging    ? " hanging"
             : last_.standing ? " standing"
                              : " in the air") +
            ", strength " + std::to_string(last_.strength);
    return text;
}

// A tap is one frame's press, made again only once he has come to rest and the last one is over
// (a person's tap lasts longer than meant; pressing again before it shows would add to it).
bool RouteFollower::CanTap(const Keys& keys, const ManView& man, std::uint8_t arrow) {
    return std::fabs(man.speedX) < 0.03 && keys.Settled() && keys.Down().count(arrow) == 0;
}

RouteFollower::Status RouteFollower::Step(Keys& keys) {
    const ManView man = View();
    last_ = man;
    if (!man.alive) return Status::Lost;
    ++sinceProgress_;
    const bool onRoute = Track(man);
    const bool settled = man.hanging || (man.standing && std::fabs(man.speedX) < 0.02);
    const Cell c = route_.steps[at_].cell;

    if (!onRoute || man.cell != c) {
        // Between cells, or thrown off the route: wait for him to come to rest, then let the
        // caller plan afresh from where he is.
        if (settled && !onRoute) return Status::Lost;
        // Carry on with the move under way (a step up passes the cell above the one he stands
        // on), but no second leap, and no push that would carry him past where he should drop.
        std::set<std::uint8_t> want = lastWant_;
        want.erase(kSpace);
        if (lastGentle_) {
            want.erase(kLeft);
            want.erase(kRight);
            for (const std::uint8_t arrow : lastWant_)
                if ((arrow == kLeft || arrow == kRight) && CanTap(keys, man, arrow))
                    want.insert(arrow);
        }
        if (man.hanging) want.insert(kX);
        keys.Hold(want);
        return sinceProgress_ > 600 ? Status::Lost : Status::Moving;
    }
    if (at_ + 1 == route_.steps.size()) {
        if (!Footing(c)) {
            keys.Hold({kX});
            return man.hanging ? Status::Arrived : Status::Moving;
        }
        keys.Hold({});
        return settled && !man.hanging ? Status::Arrived : Status::Moving;
    }
    if (sinceProgress_ > 900) return Status::Lost;

    // Grip strength drains while he hangs with no footing under him (0.075 a frame; a cell
    // takes 10 frames across, 17 up or down): before such a stretch, refill it standing.
    if ((Footing(c) || man.onFooting) && (resting_ || man.strength < HangingCost(at_) + 10)) {
        resting_ = man.strength < 99;
        if (resting_) {
            keys.Hold({});
            sinceProgress_ = 0;
            return Status::Moving;
        }
    }

    const MonsterSurvey::RouteStep& next = route_.steps[at_ + 1];
    const Cell n = next.cell;
    const int dx = n.x > c.x ? 1 : n.x < c.x ? -1 : 0;
    const int dy = n.y - c.y;
    const std::uint8_t arrowX = dx < 0 ? kLeft : kRight;
    const bool cFoot = Footing(c), nFoot = Footing(n), nCling = Cling(n);
    if (sinceProgress_ > 0 && sinceProgress_ % 150 == 0) ++attempt_;

    std::set<std::uint8_t> want;
    lastGentle_ = false;
    const auto gently = [&](std::uint8_t arrow) {
        // One short press at a time, so that he stops where he should.
        lastGentle_ = true;
        if (CanTap(keys, man, arrow)) want.insert(arrow);
    };
    if (next.kind == Kind::Fall && man.hanging) {
        // Off a grip into the open: slide to the edge of the cell first, so that letting go
        // and stepping out drops him down the next column, not this one.
        const double edge = dx > 0 ? man.x - std::floor(man.x) : std::ceil(man.x) - man.x;
        want.insert(arrowX);
        if (edge < 0.85) want.insert(kX);
    } else if (next.kind == Kind::Fall) {
        if (dx != 0) gently(arrowX);
    } else if (nFoot && !man.hanging && (dy != 0 || !nCling || cFoot) && dx != 0) {
        // Walking: along, up a one-cell step (walking into it lifts him) or down one.
        std::size_t end = at_ + 1;
        while (end + 1 < route_.steps.size() && route_.steps[end + 1].kind == Kind::Step &&
               route_.steps[end + 1].cell.y == c.y && (route_.steps[end + 1].cell.x - c.x) * dx > 0)
            ++end;
        const double far = std::fabs(route_.steps[end].cell.x + 0.5 - man.x);
        if (dy < 0 || (dy == 0 && far > 2.5 && end + 1 < route_.steps.size()))
            want.insert(arrowX);
        else
            gently(arrowX);
        if (attempt_ % 2 == 1 && dy < 0) want.insert(kSpace);
    } else if (nFoot && !nCling && man.hanging) {
        // From hanging onto footing with no grip: let go towards it, or, when it is a cell
        // higher, leap for it (the route is planned again from wherever he comes down).
        // (X stays down in the frame of the leap: letting go first would take the footing away.)
        if (dx != 0) want.insert(arrowX);
        if (dy < 0) want.insert({kSpace, kX});
    } else {
        // Climbing: hold X and steer, one axis at a time when both do not go.
        want.insert(kX);
        const bool both = attempt_ % 3 == 0;
        if (dx != 0 && (both || attempt_ % 3 == 1)) want.insert(arrowX);
        if (dy < 0 && (both || attempt_ % 3 == 2 || dx == 0)) want.insert(kUp);
        if (dy > 0 && (both || attempt_ % 3 == 2 || dx == 0)) want.insert(kDown);
        if (!man.hanging && dx == 0 && dy < 0) {
            // Standing below grip: walking into a wall beside him lifts him up to it.
            for (const int side : {-1, 1})
                if (game::IsSolidRole(survey_.RoleAt(c.x + side, c.y)))
                    want.insert(side < 0 ? kLeft : kRight);
        }
    }
    // A move that does not go for a long while: leap towards the next cell, hanging on to
    // whatever grip he meets.
    if (sinceProgress_ > 200 && sinceProgress_ % 100 == 0) {
        want = {kSpace, kX};
        if (dx != 0) want.insert(arrowX);
    }
    keys.Hold(want);
    lastWant_ = want;
    return Status::Moving;
}

bool ChargeAndStrike(Keys& keys, int dx, int dy, bool hanging, const std::function<void()>& frame,
                     int& frames) {
    game::frmMain& form = game::FrmMain();
    const game::clsMan& man = *form.mMan;
    const std::set<std::uint8_t> base =
        hanging ? std::set<std::uint8_t>{kX} : std::set<std::uint8_t>{};
    std::set<std::uint8_t> aim = base;
    if (dx != 0) aim.insert(dx < 0 ? kLeft : kRight);
    if (dy != 0) aim.insert(dy < 0 ? kUp : kDown);
    std::set<std::uint8_t> charging = base;
    charging.insert(kZ);
    std::set<std::uint8_t> aiming = aim;
    aiming.insert(kZ);
    const std::int32_t before = form.Monster(1).mHitTotal;
    keys.Hold(charging);
    // A person lets go when the bar looks full: a few frames ahead of it at the earliest.
    const double full = keys.Human() ? 100 - Keys::kJitter : 100;
    bool released = false;
    int after = 0;
    for (int i = 0; i < 400 && after < 15; ++i, ++frames) {
        if (!released && man.mSwordCounter >= 70) keys.Hold(aiming);
        if (!released && man.mSwordCounter >= full) {
            keys.Hold(aim);
            released = true;
        }
        if (released && ++after == 12) keys.Hold(base);
        frame();
    }
    return form.Monster(1).mHitTotal < before;
}

} // namespace routes
