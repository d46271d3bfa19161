/*
 * Drives a game session frame by frame for the code player and tries routes in it. An attempt puts
 * monster and swordsman in a known state, lets a follower choose the keys before each frame, plans
 * again from where he is when the follower gives up its route, and ends with a charged strike.
 * During play the frames go through Step, which keeps keys, game and frame count together.
 * Failures come back as text, success as an empty string.
 */
#include "routeplay/RouteTrial.h"

#include "shell/HeadlessSession.h"
#include "shell/frmMain.h"
#include "world/clsMan.h"
#include "world/clsMonster.h"
#include "world/clsParticles.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace routes {

namespace fs = std::filesystem;

game::clsMonster& RouteTrial::Monster() {
    return game::FrmMain().Monster(1);
}

game::clsMan& RouteTrial::Man() {
    return *game::FrmMain().mMan;
}

std::string RouteTrial::StartHeldStill(const std::string& file) {
    const std::string stem = fs::path(file).stem().string();
    // The codes start after the second space: "12 Crab 3-4-5" is cut after "Crab". With no space
    // at all, npos + 1 wraps to 0 and the search again finds nothing, so the test below still
    // holds.
    const std::size_t space = stem.find(' ', stem.find(' ') + 1); // after number and name
    if (space == std::string::npos) return "'" + file + "' has no movement codes to replace";
    const std::string still =
        stem.substr(0, space) + " 0-0-0" + fs::path(file).extension().string();
    std::error_code error;
    fs::copy_file(file, session_.Folder() / "Monsters" / still,
                  fs::copy_options::overwrite_existing, error);
    if (error) return "cannot copy '" + file + "': " + error.message();
    session_.Start(320, 240);
    session_.Frame();
    if (Monster().mFileName != still) return "the game did not take '" + file + "'";
    return "";
}

void RouteTrial::UseKeys(Keys keys) {
    // The old keys must be let go first: they alone know what they pressed, and a key left down
    // would stay down once they are replaced.
    keys_.LetGo();
    keys_ = std::move(keys);
}

void RouteTrial::Step() {
    keys_.Tick();
    session_.Frame();
    ++frames_;
}

void RouteTrial::Place(double x) {
    game::clsMonster& m = Monster();
    m.mState = 2;
    m.mX = x;
    // A height of 12 gives -11, the resting place that Fighter::Settled tests for.
    m.mY = 1 - m.mHeight;
    m.mSX = m.mSY = 0;
    m.mAngryCounter = 0;
}

void RouteTrial::FreshStart(const MonsterSurvey::Route& route) {
    keys_.LetGo();
    Monster().Initialize();
    // Must follow Initialize, so that the position and state set here are the ones that stay.
    Place(40);
    game::FrmMain().mParticles->Initialize();
    game::clsMan& man = Man();
    man.Initialize();
    // The middle of the route's first cell: with the monster at 40 and cell -3 he stands at 37.5,
    // which View turns back into -3.
    man.mX = std::floor(Monster().mX) + route.steps.front().cell.x + 0.5;
    man.mLanded = 15;
}

// Reads the colours from the monster as it is on the field, so the survey is out of date once they
// change.
MonsterSurvey RouteTrial::LiveSurvey() {
    game::clsMonster& m = Monster();
    std::vector<std::int32_t> colours;
    colours.reserve(static_cast<std::size_t>(m.mWidth) * m.mHeight);
    const double left = std::floor(m.mX), top = std::floor(m.mY);
    for (int r = 0; r < m.mHeight; ++r)
        for (int c = 0; c < m.mWidth; ++c) {
            const std::int32_t colour = m.GetColour2(left + c, top + r);
            colours.push_back(colour == -2 ? 0 : colour);
        }
    return MonsterSurvey(m.mFileName, m.mWidth, m.mHeight, std::move(colours));
}

// done is set only on arrival and points to follower_'s object, so it lasts until the next route
// is given. survey must outlive the follower, which keeps a reference to it.
std::string RouteTrial::Follow(const MonsterSurvey& survey, int spot, MonsterSurvey::Route route,
                               RouteFollower*& done, int limit,
                               const std::function<bool()>& leave) {
    follower_ = std::make_unique<RouteFollower>(survey, std::move(route));
    for (int frame = 0; frame < limit; ++frame) {
        if (leave && leave()) return kLeftRoute;
        const RouteFollower::Status status = follower_->Step(keys_);
        // ROUTE_TRACE=1 in the environment writes every frame of a climb to stderr, for
        // working out why one fails.
        if (std::getenv("ROUTE_TRACE") != nullptr) {
            const auto v = View();
            std::string held;
            for (const std::uint8_t key : keys_.Down()) held += std::to_string(key) + ",";
            std::fprintf(stderr, "%d: %.3f %.3f %s sx=%.3f sy=%.3f l=%d a=%d k=%s st=%d %s\n",
                         frame, v.x, v.y,
                         v.hanging    ? "hang"
                         : v.standing ? "stand"
                                      : "air",
                         v.speedX, Man().mSY, Man().mLanded, Man().mAttachMonster, held.c_str(),
                         static_cast<int>(status), follower_->Describe().c_str());
        }
        if (status == RouteFollower::Status::Arrived) {
            done = follower_.get();
            return "";
        }
        // Lost also asks for a new route. Planning again uses up a turn of the loop without a game
        // frame, so repeated planning still ends at limit.
        if (status == RouteFollower::Status::Lost) {
            if (!View().alive) return "the swordsman died " + follower_->Describe();
            const routes::ManView man = View();
            if (!survey.Usable(man.cell) && man.standing && man.cell.y == survey.Height() - 1) {
                // Fallen to the ground beside the monster: walk back to it and come to rest
                // there, with nothing else held (the follower's last keys would pull the
                // other way), then plan afresh.
                keys_.Hold({man.cell.x < 0 ? routes::kRight : routes::kLeft});
                for (; frame < limit && View().alive && !survey.Usable(View().cell); ++frame)
                    Step();
                keys_.Hold({});
                // Time for the walking speed to die away; a person's release can itself come
                // kReaction + kJitter = 6 frames late.
                for (int rest = 0; rest < 30 && frame < limit; ++rest, ++frame) Step();
                MonsterSurvey::Route back = survey.RouteFrom(View().cell, spot);
                if (!back.found)
                    return "no route back from the ground at " + std::to_string(View().cell.x);
                follower_ = std::make_unique<RouteFollower>(survey, std::move(back));
                continue;
            }
            MonsterSurvey::Route again = survey.RouteFrom(man.cell, spot);
            if (!again.found) return "no route from where he ended up: " + follower_->Describe();
            follower_ = std::make_unique<RouteFollower>(survey, std::move(again));
            continue;
        }
        Step();
    }
    return "out of time " + follower_->Describe();
}

std::string RouteTrial::Attempt(const MonsterSurvey& survey, int spot,
                                const MonsterSurvey::Route& route) {
    FreshStart(route);
    RouteFollower* done = nullptr;
    // A route of 12 steps gets 1000 + 2400 = 3400 frames.
    const std::string failure =
        Follow(survey, spot, route, done, 1000 + 200 * static_cast<int>(route.steps.size()));
    if (!failure.empty()) return failure;
    // The route may have been planned anew, so the stance and the strike direction come from the
    // one followed last.
    const MonsterSurvey::Route& followed = done->Route();
    if (View().cell != followed.steps.back().cell) return "came to rest off the stance";
    int frames = 0;
    if (!ChargeAndStrike(
            keys_, followed.dx, followed.dy, View().hanging, [this] { Step(); }, frames))
        return "a charged strike from " + std::to_string(View().cell.x) + ", " +
               std::to_string(View().cell.y) + " in direction " + std::to_string(followed.dx) +
               ", " + std::to_string(followed.dy) + " missed";
    return "";
}

int RouteTrial::Reached(const MonsterSurvey& survey, int spot, MonsterSurvey::Side side,
                        std::string* failures) {
    const int sideIndex = side == MonsterSurvey::Side::Left ? 0 : 1;
    const MonsterSurvey::Route& route = survey.WeakSpots()[static_cast<std::size_t>(spot)]
                                            .routes[static_cast<std::size_t>(sideIndex)];
    int reached = 0;
    // With t = 2, spot 3 and the right side the seed is 1 + 2 + 300 + 1000 = 1303. A side without
    // a route runs no try and gives 0.
    for (int t = 0; t < kTries && route.found; ++t) {
        // The seeds are fixed, so a share measured once is measured again the same.
        UseKeys(Keys(static_cast<std::uint32_t>(1 + t + 100 * spot + 1000 * sideIndex)));
        const std::string failure = Attempt(survey, spot, route);
        if (failure.empty())
            ++reached;
        else if (failures != nullptr)
            *failures += "try " + std::to_string(t + 1) + ": " + failure + "\n";
    }
    // The last try can end with keys down, which would reach into the next run.
    keys_.LetGo();
    return reached;
}

} // namespace routes
