// A player made of code for the route tests: it presses only the play keys (arrows, Space, X,
// Z; never F), follows a route of the monster survey cell by cell through the real game, and
// strikes from its end with a fully charged sword.
#pragma once

#include "world/MonsterSurvey.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace routes {

using game::MonsterSurvey;
using Cell = MonsterSurvey::Cell;

constexpr std::uint8_t kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kSpace = 32, kX = 88, kZ = 90;

// The play keys held down. Hold says which keys the player wants down from now on; Tick, once
// before every frame, presses and lets go of what is due. Frame-perfect keys change at the next
// frame. A person's keys do not: they see a change on the screen and act a reaction time later,
// some times a little ahead of it, some times behind. With a seed, each press and each release
// reaches the game kReaction + d frames after the player decided it, d drawn anew for every key
// change from -kJitter to +kJitter; a key's changes keep their order, and a press lasts at least a
// frame, so a quick tap may come out longer than meant but is never lost.
class Keys {
public:
    static constexpr int kReaction = 3, kJitter = 3;
    Keys() = default;
    explicit Keys(std::uint32_t seed) : human_(true), random_(seed == 0 ? 1 : seed) {}
    void Hold(const std::set<std::uint8_t>& keys);
    void ReleaseAll() { Hold({}); }
    void Tick();
    // Lets go of every key at once and forgets what was on its way (between two runs).
    void LetGo();
    // What the player wants down, and what the game has down now.
    const std::set<std::uint8_t>& Wanted() const { return wanted_; }
    const std::set<std::uint8_t>& Down() const { return down_; }
    bool Settled() const { return pending_.empty(); }
    bool Human() const { return human_; }

private:
    struct Change {
        long due;
        std::uint8_t key;
        bool down;
    };
    bool human_ = false;
    std::uint32_t random_ = 1; // a small generator of our own: the same draws on every machine
    long now_ = 0;
    std::set<std::uint8_t> wanted_, down_;
    std::vector<Change> pending_;
    int Draw();
};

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
