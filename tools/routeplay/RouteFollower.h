// A player made of code for the route tests and monster-check: it presses only the play keys
// (arrows, Space, X, Z; never F), follows a route of the monster survey cell by cell through the
// real game, and strikes from its end with a fully charged sword.
#pragma once

#include "routeplay/Keys.h"
#include "survey/MonsterSurvey.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace routes {

using game::MonsterSurvey;
using Cell = MonsterSurvey::Cell;

// Where the swordsman is, in the monster picture's cells, and how he is.
struct ManView {
    double x = 0, y = 0; // position relative to the picture's top-left cell
    Cell cell;
    bool hanging = false;   // clinging with X
    bool standing = false;  // on footing, not clinging, at rest vertically
    bool onFooting = false; // something solid under him, clinging or not
    double speedX = 0;
    double strength = 0;
    double recover = 0;
    bool alive = false;
};
ManView View();

// Follows one route to its end. Step is called once a frame before the frame runs and sets the
// keys for it; Arrived says he stands (or hangs) still on the route's last cell.
class RouteFollower {
public:
    enum class Status { Moving, Arrived, Lost };
    RouteFollower(const MonsterSurvey& survey, MonsterSurvey::Route route);
    Status Step(Keys& keys);
    const MonsterSurvey::Route& Route() const { return route_; }
    // What went on, for a failure message.
    std::string Describe() const;

private:
    void SplitDiagonals();
    bool Footing(Cell c) const;
    bool Cling(Cell c) const;
    bool Track(const ManView& man);
    static bool CanTap(const Keys& keys, const ManView& man, std::uint8_t arrow);
    // Grip strength the hanging after route step `from` (until the next footing) takes.
    double HangingCost(std::size_t from) const;

    const MonsterSurvey& survey_;
    MonsterSurvey::Route route_;
    std::size_t at_ = 0;    // the last route cell he has been on
    int sinceProgress_ = 0; // frames since at_ last moved on
    int attempt_ = 0;       // which way to try a move that does not go
    bool resting_ = false;
    std::set<std::uint8_t> lastWant_; // the keys of the last move
    bool lastGentle_ = false;         // pressed a little at a time
    ManView last_;
};

// Charges the sword where he is (hanging on with X when hanging) and strikes in direction
// (dx, dy), running the frames with frame (which ticks the keys); returns whether the monster took
// damage. As a person does it: the aim is held while the sword charges (it does not move him
// then), and Z let go once the charge is full, the arrows a little later. frames counts the frames
// it ran.
bool ChargeAndStrike(Keys& keys, int dx, int dy, bool hanging, const std::function<void()>& frame,
                     int& frames);

} // namespace routes
