// The shipped monsters played through the real game with the keyboard alone: every weak spot
// of every monster is reached by climbing from the ground on both sides along the route the
// survey finds, and struck with a charged sword; and the first monster is fought until it is
// defeated, weak spot after weak spot, never with F.
#include "HeadlessGame.h"
#include "TestPaths.h"
#include "routeplay/Fighter.h"
#include "routeplay/RouteTrial.h"

#include "survey/MonsterSurvey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using game::MonsterSurvey;
using routes::Keys;

std::vector<std::string> ShippedMonsters() {
    std::vector<std::string> files;
    for (const auto& entry :
         fs::directory_iterator(fs::path(testing_support::kContentDir) / "Monsters"))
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
        // A small field, as the trials have: the frames are many and only the world matters.
        desktopWidth = 320;
        desktopHeight = 240;
        HeadlessGame::SetUp();
    }
    game::clsMonster& M() { return trial.Monster(); }
    game::clsMan& P() { return trial.Man(); }
    void StartHeldStill(const std::string& file) { ASSERT_EQ(trial.StartHeldStill(file), ""); }

    routes::RouteTrial trial{session};
};

class RouteToEveryWeakSpot : public RouteGame, public testing::WithParamInterface<std::string> {};

TEST_P(RouteToEveryWeakSpot, FromBothSidesWithTheKeyboardAlone) {
    const std::string file = GetParam();
    const MonsterSurvey survey = MonsterSurvey::FromFile(file);
    ASSERT_TRUE(survey.NameOk() && survey.PictureOk()) << survey.Problems().front();
    StartHeldStill(file);
    if (HasFatalFailure()) return;

    for (const MonsterSurvey::Side side : {MonsterSurvey::Side::Left, MonsterSurvey::Side::Right})
        for (int s = 0; s < static_cast<int>(survey.WeakSpots().size()); ++s) {
            const char* sideName = side == MonsterSurvey::Side::Left ? "left" : "right";
            SCOPED_TRACE("weak spot " + std::to_string(s + 1) + " from the " + sideName);
            const MonsterSurvey::Route& route =
                survey.WeakSpots()[static_cast<std::size_t>(s)]
                    .routes[side == MonsterSurvey::Side::Left ? 0 : 1];
            ASSERT_TRUE(route.found) << "monster-check finds no route";
            // The next routes may still tell something after one fails.
            EXPECT_EQ(trial.Attempt(survey, s, route), "");
            EXPECT_EQ(M().mHitPoint, 300);
        }
}

// A person's timing: every route followed again with each key press and release moved, 20 times
// with other draws. The first three monsters, what a new player meets first, must forgive it
// nearly always from both sides; the later ones often from one side and now and then from the
// other. A side counts as good as its worst route.
constexpr int kTries = routes::RouteTrial::kTries;

class HumanTiming : public RouteGame, public testing::WithParamInterface<std::string> {};

TEST_P(HumanTiming, MostTriesStillReachTheStanceAndStrike) {
    const std::string file = GetParam();
    const MonsterSurvey survey = MonsterSurvey::FromFile(file);
    ASSERT_TRUE(survey.NameOk() && survey.PictureOk()) << survey.Problems().front();
    StartHeldStill(file);
    if (HasFatalFailure()) return;

    std::array<int, 2> worst{kTries, kTries};
    std::string table, failures;
    for (const int side : {0, 1})
        for (int s = 0; s < static_cast<int>(survey.WeakSpots().size()); ++s) {
            std::string failed;
            const int reached = trial.Reached(
                survey, s, side == 0 ? MonsterSurvey::Side::Left : MonsterSurvey::Side::Right,
                &failed);
            const std::string route =
                std::string(side == 0 ? "left" : "right") + " spot " + std::to_string(s + 1);
            if (!failed.empty() && failures.size() < 4000) failures += route + ":\n" + failed;
            worst[static_cast<std::size_t>(side)] =
                std::min(worst[static_cast<std::size_t>(side)], reached);
            table += route + ": " + std::to_string(reached) + "/" + std::to_string(kTries) + "  ";
        }
    // The table for the record: ctest -V shows it beside the monster's name.
    std::printf("human timing %s: left %d/%d, right %d/%d (%s)\n", fs::path(file).stem().c_str(),
                worst[0], kTries, worst[1], kTries, table.c_str());
    RecordProperty("left", worst[0]);
    RecordProperty("right", worst[1]);
    const int better = std::max(worst[0], worst[1]), poorer = std::min(worst[0], worst[1]);
    if (IdOf(file) <= 3) {
        EXPECT_GE(poorer, 19) << table << "\n" << failures;
    } else {
        EXPECT_GE(better, 12) << table << "\n" << failures;
        EXPECT_GE(poorer, 8) << table << "\n" << failures;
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
INSTANTIATE_TEST_SUITE_P(Shipped, HumanTiming, testing::ValuesIn(ShippedMonsters()), TestName);

// Floaters keep their motion: a person who has boarded one strikes from the stance on its top,
// standing on the weak spot and striking down, while it circles and hovers. At moments spread over
// its flight, the swordsman is set down on each stance and charges and strikes with a person's
// timing, holding on with X (the body carries him along only while he clings: standing, it
// slides away under him), and the stroke must find the white.
std::vector<std::string> ShippedFloaters() {
    std::vector<std::string> floaters;
    for (const std::string& file : ShippedMonsters())
        if (MonsterSurvey::FromFile(file).Floating()) floaters.push_back(file);
    return floaters;
}

class RidingAFloater : public RouteGame, public testing::WithParamInterface<std::string> {};

TEST_P(RidingAFloater, StrikesEachWeakSpotFromItsTopWhileItMoves) {
    const std::string file = GetParam();
    const MonsterSurvey survey = MonsterSurvey::FromFile(file);
    ASSERT_TRUE(survey.Floating());
    fs::copy_file(file, folder / "Monsters" / fs::path(file).filename());
    Start();
    Frame();
    game::clsMonster& m = M();
    // Up out of the ground and into its flight.
    for (int i = 0; i < 400 && m.mState != 2; ++i) trial.Step();
    ASSERT_EQ(m.mState, 2);
    constexpr int kMoments = 6;
    for (int s = 0; s < static_cast<int>(survey.WeakSpots().size()); ++s)
        for (const int side : {0, 1}) {
            const MonsterSurvey::Route& route = survey.WeakSpots()[static_cast<std::size_t>(s)]
                                                    .routes[static_cast<std::size_t>(side)];
            ASSERT_TRUE(route.found);
            EXPECT_TRUE(route.stanceFooting && route.dx == 0 && route.dy == 1 && route.reach == 1)
                << "weak spot " << s + 1 << ": not a stance on the top";
            int struck = 0;
            for (int moment = 0; moment < kMoments; ++moment) {
                trial.UseKeys(Keys(static_cast<std::uint32_t>(7 + moment + 10 * s + 100 * side)));
                for (int i = 0; i < 150; ++i) trial.Step(); // on through the flight
                // A fresh weak spot each time: no stroke so far gives way.
                m.mHitPoint = 400;
                m.mHitTotal = 1200;
                m.mAngryCounter = 0;
                game::clsMan& man = P();
                man.Initialize();
                man.mX = std::floor(m.mX) + route.Stance().x + 0.5;
                man.mY = std::floor(m.mY) + route.Stance().y + 0.5;
                man.mLanded = 15;
                int frames = 0;
                // Holding on with X, as the body carries him only while he clings.
                if (routes::ChargeAndStrike(
                        trial.HeldKeys(), 0, 1, true, [this] { trial.Step(); }, frames) &&
                    m.mHitPoint < 400)
                    ++struck;
            }
            std::printf("riding %s, weak spot %d from the %s: %d of %d strokes struck\n",
                        fs::path(file).stem().c_str(), s + 1, side == 0 ? "left" : "right", struck,
                        kMoments);
            EXPECT_GE(struck, kMoments - 1) << "weak spot " << s + 1;
        }
}

INSTANTIATE_TEST_SUITE_P(Shipped, RidingAFloater, testing::ValuesIn(ShippedFloaters()), TestName);

class Fight : public RouteGame {
protected:
    // Plays the first monster from the game's start until it is defeated or the swordsman dies,
    // with the keyboard alone and never F. With a side, every climb from the ground starts on that
    // side: standing on the ground on the other, he first climbs over the monster.
    void FightTheFirstMonster(std::optional<MonsterSurvey::Side> side) {
        std::vector<std::string> files = ShippedMonsters();
        ASSERT_FALSE(files.empty());
        const std::string first =
            *std::min_element(files.begin(), files.end(),
                              [](const auto& a, const auto& b) { return IdOf(a) < IdOf(b); });
        fs::copy_file(first, folder / "Monsters" / fs::path(first).filename());
        Start();
        Frame();
        ASSERT_EQ(M().mFileName, fs::path(first).filename().string());
        if (side) fighter.FromSide(*side);
        ASSERT_EQ(fighter.Fight([] { return false; }, 200000), "");
        trial.UseKeys(Keys());
        strikes = fighter.Strikes();
        weakSpotsGone = fighter.WeakSpotsGone();
        crossings = fighter.Crossings();
    }

    routes::Fighter fighter{trial};
    int strikes = 0, weakSpotsGone = 0, crossings = 0;
};

TEST_F(Fight, TheFirstMonsterIsDefeatedWithTheKeyboardAlone) {
    FightTheFirstMonster(std::nullopt);
    if (HasFatalFailure()) return;
    EXPECT_EQ(M().mState, 3) << "not defeated in " << trial.Frames() << " frames";
    EXPECT_EQ(M().mHitTotal, 0);
    EXPECT_EQ(weakSpotsGone, 3);
    EXPECT_EQ(strikes, 12) << "four full strikes a weak spot";
}

// Aimed at the highest weak spot (the climb the demos show), the code player climbs the tallest
// shipped monster past the lower ones to the top one, and that is the one that gives way.
TEST_F(RouteGame, AimedHighestTheTallestMonsterIsClimbedToItsTopWeakSpot) {
    std::string tallest;
    std::optional<MonsterSurvey> tallestSurvey; // each picture surveyed once
    for (const std::string& file : ShippedMonsters()) {
        MonsterSurvey candidate = MonsterSurvey::FromFile(file);
        if (!tallestSurvey || candidate.Height() > tallestSurvey->Height()) {
            tallest = file;
            tallestSurvey = std::move(candidate);
        }
    }
    ASSERT_TRUE(tallestSurvey) << "no shipped monsters";
    const MonsterSurvey& survey = *tallestSurvey;
    ASSERT_GE(survey.WeakSpots().size(), 2u);
    int top = 0;
    for (const auto& spot : survey.WeakSpots())
        top = std::max(top, survey.Height() - spot.topLeft.y);
    StartHeldStill(tallest);
    if (HasFatalFailure()) return;

    routes::Fighter fighter(trial);
    fighter.AimAt(routes::Fighter::Aim::Highest);
    ASSERT_EQ(fighter.Fight([&] { return fighter.WeakSpotsGone() >= 1; }, 100000), "");
    EXPECT_EQ(fighter.WeakSpotsGone(), 1);
    const MonsterSurvey live = trial.LiveSurvey();
    ASSERT_EQ(live.WeakSpots().size(), survey.WeakSpots().size() - 1);
    for (const auto& spot : live.WeakSpots())
        EXPECT_LT(live.Height() - spot.topLeft.y, top) << "a higher weak spot is still standing";
}

// A new player: a person's timing (see Keys), from the game's start, the sword alone, once
// climbing from the tail and once from the head.
class NewPlayer : public Fight, public testing::WithParamInterface<MonsterSurvey::Side> {};

TEST_P(NewPlayer, DefeatsTheFirstMonsterFromOneSide) {
    trial.UseKeys(Keys(GetParam() == MonsterSurvey::Side::Left ? 7 : 8));
    FightTheFirstMonster(GetParam());
    if (HasFatalFailure()) return;
    EXPECT_EQ(M().mState, 3) << "not defeated in " << trial.Frames() << " frames";
    EXPECT_EQ(weakSpotsGone, 3);
    // A person lets go of a charge a little early now and then: four or five strokes a spot.
    EXPECT_GE(strikes, 12);
    EXPECT_LE(strikes, 15);
    std::printf("new player from the %s: %d strikes, %ld frames, %d crossings\n",
                GetParam() == MonsterSurvey::Side::Left ? "tail" : "head", strikes, trial.Frames(),
                crossings);
    if (GetParam() == MonsterSurvey::Side::Right) {
        EXPECT_GE(crossings, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(FromTheTailAndFromTheHead, NewPlayer,
                         testing::Values(MonsterSurvey::Side::Left, MonsterSurvey::Side::Right),
                         [](const testing::TestParamInfo<MonsterSurvey::Side>& info) {
                             return std::string(info.param == MonsterSurvey::Side::Left ? "Tail"
                                                                                        : "Head");
                         });

} // namespace
