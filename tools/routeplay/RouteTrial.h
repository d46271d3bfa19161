// Climbs tried in the headless game: the monster held still on the ground, the swordsman set
// down where a route starts, the route followed to its stance and struck from, by keys that are
// frame-perfect or a person's. The route tests and monster-check's timing measure use it.
#pragma once

#include "routeplay/Keys.h"
#include "routeplay/RouteFollower.h"
#include "survey/MonsterSurvey.h"

#include <functional>
#include <memory>
#include <string>

namespace game {
class HeadlessSession;
class clsMan;
class clsMonster;
} // namespace game

namespace routes {

class RouteTrial {
public:
    // Tries made with a person's timing, for a share of them.
    static constexpr int kTries = 20;

    explicit RouteTrial(game::HeadlessSession& session) : session_(session) {}

    // Copies the monster picture into the session's Monsters folder held still (its own number
    // and name, movement codes 0-0-0) and starts the game on a small desktop: the frames are many
    // and only the world matters. "" or why the game did not take it.
    std::string StartHeldStill(const std::string& file);

    game::clsMonster& Monster();
    game::clsMan& Man();
    Keys& HeldKeys() { return keys_; }
    // Lets go of every key and plays on with these.
    void UseKeys(Keys keys);
    // One frame, with the keys that are due pressed and let go first.
    void Step();
    long Frames() const { return frames_; }

    // A fresh body standing still, the swordsman on the ground where the route starts.
    void FreshStart(const MonsterSurvey::Route& route);
    // The monster's body as it is now (cut flesh and spent weak spots included), surveyed.
    MonsterSurvey LiveSurvey();

    static constexpr const char* kLeftRoute = "left the route";

    // Follows the route (planning again from wherever the game puts him off it) until he rests
    // on a place to strike weak spot `spot` from (any spot of -1 just to the route's end);
    // done is the follower that got there. Returns "" or what went wrong; kLeftRoute when leave,
    // asked before every frame, said to stop there (a fight over half-way up a route).
    std::string Follow(const MonsterSurvey& survey, int spot, MonsterSurvey::Route route,
                       RouteFollower*& done, int limit,
                       const std::function<bool()>& leave = nullptr);
    // From a fresh start, follows the route to its stance and strikes from there with a charged
    // sword: "" when the stroke took strength off the monster, or what went wrong.
    std::string Attempt(const MonsterSurvey& survey, int spot, const MonsterSurvey::Route& route);
    // How many of kTries attempts at the route from `side` to weak spot `spot`, each with a
    // person's timing drawn from a seed of its own, reach the stance and strike; failures gets
    // what went wrong in each that did not (when not null).
    int Reached(const MonsterSurvey& survey, int spot, MonsterSurvey::Side side,
                std::string* failures = nullptr);

private:
    // The monster standing still on the ground, its picture's left column at x.
    void Place(double x);

    game::HeadlessSession& session_;
    Keys keys_;
    std::unique_ptr<RouteFollower> follower_;
    long frames_ = 0;
};

} // namespace routes
