// The shipped monsters played through the real game with the keyboard alone: every weak spot
// of every monster is reached by climbing from the ground on both sides along the route the
// survey finds, and struck with a charged sword; and the first monster is fought until it is
// defeated, weak spot after weak spot, never with F.
#include "routes/RouteController.h"
#include "shell/HeadlessGame.h"

#include "world/MonsterSurvey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using game::MonsterSurvey;
using routes::Cell;
using routes::Keys;
using routes::RouteFollower;
using routes::View;

std::vector<std::string> ShippedMonsters() {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::path(CONTENT_DIR) / "Monsters"))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The monster's number read as the game reads it for placement: its leading digits.
long IdOf(const std::string& file) {
    return std::strtol(fs::path(file).filename().c_str(), nullptr, 10);
}

class RouteGame : public testing_support::HeadlessGame {
protected:
    void SetUp() override {
        // A small field: the frames are many and only the world matters here.
        desktopWidth = 320;
        desktopHeight = 240;
        HeadlessGame::SetUp();
    }

    game::clsMonster& M() { return game::FrmMain().Monster(1); }
    game::clsMan& P() { return *game::FrmMain().mMan; }

    // The monster standing still on the ground, its picture's left column at x.
    void Place(double x) {
        game::clsMonster& m = M();
        m.mState = 2;
        m.mX = x;
        m.mY = 1 - m.mHeight;
        m.mSX = m.mSY = 0;
        m.mAngryCounter = 0;
    }

    // The monster's body as it is now (cut flesh and spent weak spots included), surveyed.
    MonsterSurvey LiveSurvey() {
        game::clsMonster& m = M();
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

    // Follows the route (planning again from wherever the game puts him off it) until he rests
    // on a place to strike weak spot `spot` from. Returns "" or what went wrong.
    std::string Follow(const MonsterSurvey& survey, int spot, MonsterSurvey::Route route,
                       RouteFollower*& done, int limit) {
        follower_ = std::make_unique<RouteFollower>(survey, std::move(route));
        for (int frame = 0; frame < limit; ++frame) {
            const RouteFollower::Status status = follower_->Step(keys_);
            if (std::getenv("ROUTE_TRACE") != nullptr) {
                const auto v = View();
                std::string held;
                for (const std::uint8_t key : keys_.Down()) held += std::to_string(key) + ",";
                std::fprintf(stderr, "%d: %.3f %.3f %s sx=%.3f sy=%.3f l=%d a=%d k=%s st=%d %s\n",
                             frame, v.x, v.y,
                             v.hanging    ? "hang"
                             : v.standing ? "stand"
                                          : "air",
                             v.speedX, P().mSY, P().mLanded, P().mAttachMonster, held.c_str(),
                             static_cast<int>(status), follower_->Describe().c_str());
            }
            if (status == RouteFollower::Status::Arrived) {
                done = follower_.get();
                return "";
            }
            if (status == RouteFollower::Status::Lost) {
                if (!View().alive) return "the swordsman died " + follower_->Describe();
                const routes::ManView man = View();
                if (!survey.Usable(man.cell) && man.standing && man.cell.y == survey.Height() - 1) {
                    // Fallen to the ground beside the monster: walk back to it.
                    keys_.Hold({man.cell.x < 0 ? routes::kRight : routes::kLeft});
                    Frame();
                    ++frames_;
                    continue;
                }
                MonsterSurvey::Route again = survey.RouteFrom(man.cell, spot);
                if (!again.found)
                    return "no route from where he ended up: " + follower_->Describe();
                follower_ = std::make_unique<RouteFollower>(survey, std::move(again));
                continue;
            }
            Frame();
            ++frames_;
        }
        return "out of time " + follower_->Describe();
    }

    std::unique_ptr<RouteFollower> follower_;
    Keys keys_;
    long frames_ = 0;
};

class RouteToEveryWeakSpot : public RouteGame, public testing::WithParamInterface<std::string> {};

TEST_P(RouteToEveryWeakSpot, FromBothSidesWithTheKeyboardAlone) {
    const std::string file = GetParam();
    const MonsterSurvey survey = MonsterSurvey::FromFile(file);
    ASSERT_TRUE(survey.NameOk() && survey.PictureOk()) << survey.Problems().front();
    // Held still: the same picture under its own number and name, movement codes 0-0-0.
    const std::string stem = fs::path(file).stem().string();
    const std::size_t space = stem.find(' ', stem.find(' ') + 1); // after number and name
    const std::string still =
        stem.substr(0, space) + " 0-0-0" + fs::path(file).extension().string();
    fs::copy_file(file, folder / "Monsters" / still);
    Start();
    Frame();
    ASSERT_EQ(M().mFileName, still);

    for (const MonsterSurvey::Side side : {MonsterSurvey::Side::Left, MonsterSurvey::Side::Right})
        for (int s = 0; s < static_cast<int>(survey.WeakSpots().size()); ++s) {
            const char* sideName = side == MonsterSurvey::Side::Left ? "left" : "right";
            SCOPED_TRACE("weak spot " + std::to_string(s + 1) + " from the " + sideName);
            const MonsterSurvey::Route& route =
                survey.WeakSpots()[static_cast<std::size_t>(s)]
                    .routes[side == MonsterSurvey::Side::Left ? 0 : 1];
            ASSERT_TRUE(route.found) << "monster-check finds no route";
            // A fresh body, the swordsman on the ground where the route starts.
            M().Initialize();
            Place(40);
            game::FrmMain().mParticles->Initialize();
            game::clsMan& man = P();
            man.Initialize();
            man.mX = std::floor(M().mX) + route.steps.front().cell.x + 0.5;
            man.mLanded = 15;
            keys_.ReleaseAll();

            RouteFollower* done = nullptr;
            const std::string failure =
                Follow(survey, s, route, done, 1000 + 200 * static_cast<int>(route.steps.size()));
            if (!failure.empty()) { // the next routes may still tell something
                ADD_FAILURE() << failure;
                continue;
            }
            const MonsterSurvey::Route& followed = done->Route();
            EXPECT_EQ(View().cell, followed.steps.back().cell);
            int frames = 0;
            EXPECT_TRUE(routes::ChargeAndStrike(
                keys_, followed.dx, followed.dy, View().hanging, [this] { Frame(); }, frames))
                << "a charged strike from " << View().cell.x << ", " << View().cell.y
                << " in direction " << followed.dx << ", " << followed.dy;
            EXPECT_EQ(M().mHitPoint, 300);
            keys_.ReleaseAll();
        }
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
    std::string name = fs::path(info.param).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, RouteToEveryWeakSpot, testing::ValuesIn(ShippedMonsters()),
                         TestName);

class Fight : public RouteGame {};

TEST_F(Fight, TheFirstMonsterIsDefeatedWithTheKeyboardAlone) {
    std::vector<std::string> files = ShippedMonsters();
    ASSERT_FALSE(files.empty());
    const std::string first = *std::min_element(
        files.begin(), files.end(), [](const auto& a, const auto& b) { return IdOf(a) < IdOf(b); });
    fs::copy_file(first, folder / "Monsters" / fs::path(first).filename());
    Start();
    Frame();
    ASSERT_EQ(M().mFileName, fs::path(first).filename().string());

    const auto settled = [this] {
        const game::clsMonster& m = M();
        return m.mState == 2 && m.mAngryCounter == 0 && m.mSY == 0 &&
               std::floor(m.mY) + m.mHeight == 1;
    };
    int strikes = 0, weakSpotsGone = 0;
    const long limit = 200000;
    while (M().mState != 3 && frames_ < limit) {
        ASSERT_TRUE(View().alive) << "the swordsman died after " << strikes << " strikes";
        if (!settled()) { // rising, kicked up or shaking: hold on and wait
            keys_.Hold(View().hanging ? std::set<std::uint8_t>{routes::kX}
                                      : std::set<std::uint8_t>{});
            Frame();
            ++frames_;
            continue;
        }
        const MonsterSurvey survey = LiveSurvey();
        const routes::ManView man = View();
        if (!survey.Usable(man.cell)) {
            // On the ground away from the monster: walk up to it; otherwise wait to land.
            const bool ground = man.standing && man.cell.y == survey.Height() - 1;
            std::set<std::uint8_t> keys;
            if (ground && man.cell.x < 0) keys.insert(routes::kRight);
            if (ground && man.cell.x >= survey.Width()) keys.insert(routes::kLeft);
            keys_.Hold(keys);
            Frame();
            ++frames_;
            continue;
        }
        // The nearest weak spot still standing.
        int best = -1;
        MonsterSurvey::Route route;
        for (int s = 0; s < static_cast<int>(survey.WeakSpots().size()); ++s) {
            MonsterSurvey::Route r = survey.RouteFrom(man.cell, s);
            if (r.found && (best < 0 || r.steps.size() < route.steps.size())) {
                best = s;
                route = std::move(r);
            }
        }
        ASSERT_GE(best, 0) << "no weak spot can be reached from " << man.cell.x << ", "
                           << man.cell.y << " after " << strikes << " strikes";
        RouteFollower* done = nullptr;
        const std::string failure = Follow(survey, best, route, done, 20000);
        ASSERT_EQ(failure, "") << "after " << strikes << " strikes";
        if (!settled()) continue;
        const std::int32_t index = M().mMonsterMoveIndex;
        int frames = 0;
        if (routes::ChargeAndStrike(
                keys_, done->Route().dx, done->Route().dy, View().hanging, [this] { Frame(); },
                frames))
            ++strikes;
        frames_ += frames;
        if (M().mMonsterMoveIndex != index) ++weakSpotsGone;
    }
    keys_.ReleaseAll();
    EXPECT_EQ(M().mState, 3) << "not defeated in " << frames_ << " frames";
    EXPECT_EQ(M().mHitTotal, 0);
    EXPECT_EQ(weakSpotsGone, 3);
    EXPECT_EQ(strikes, 12) << "four full strikes a weak spot";
}

} // namespace
