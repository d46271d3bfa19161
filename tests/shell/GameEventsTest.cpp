// The events a player hears, as the game reports them to the hooks: each once, in the frame it
// happens in, at its place on the field.
#include "EventFight.h"
#include "HeadlessGame.h"

#include "shell/Roster.h"
#include "world/GameHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using game::GameEvent;
using testing_support::EventFight;
using testing_support::HeadlessGame;

namespace {

const char* Name(GameEvent event) {
    static const char* const names[] = {
        "Jump",     "Land",           "Cling",           "SwordCharged",  "Strike",
        "FleshCut", "WeakSpotStruck", "MonsterDefeated", "MonsterRising", "Death"};
    return names[static_cast<int>(event)];
}

struct Heard {
    GameEvent event;
    int frame;
    double x, y;
};

class RecordingEvents : public game::GameHooks {
public:
    std::vector<Heard> heard;
    std::function<int()> frame = [] { return 0; };
    void Event(GameEvent event, double x, double y) override {
        heard.push_back({event, frame(), x, y});
    }
};

class GameEvents : public HeadlessGame {
protected:
    RecordingEvents hooks;
    void SetUp() override {
        HeadlessGame::SetUp();
        game::InstallHooks(&hooks);
    }
    void TearDown() override {
        HeadlessGame::TearDown();
        game::InstallHooks(nullptr);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Heard& h : hooks.heard) names.push_back(Name(h.event));
        return names;
    }
    // The first monster standing still on the ground, the swordsman beside it, his sword
    // charged to reach one cell and aimed right.
    void ReadyToStrike() {
        EventFight::WriteMonsters(folder);
        Start();
        Frame();
        game::clsMonster& monster = game::FrmMain().Monster(1);
        monster.mState = 2;
        monster.mX = EventFight::kMonsterX;
        monster.mY = 1 - monster.mHeight;
        game::clsMan& man = *game::FrmMain().mMan;
        man.mX = EventFight::kManX;
        man.mSwordX = 1;
        man.mSwordY = 0;
        man.mSwordCounter = 55;
        hooks.heard.clear();
    }
};

TEST_F(GameEvents, AFightReportsEachEventOnceInItsFrameAndPlace) {
    EventFight::WriteMonsters(folder);
    EventFight fight(session);
    hooks.frame = [&] { return fight.FrameCount() + 1; }; // the frame being run
    fight.Play();
    const auto& m = fight.marks;

    ASSERT_EQ(Names(), (std::vector<std::string>{
                           "MonsterRising", "Jump", "Land", "Cling", "SwordCharged", "Strike",
                           "FleshCut", "WeakSpotStruck", "SwordCharged", "Strike", "WeakSpotStruck",
                           "MonsterDefeated", "MonsterRising", "Death"}));
    const auto& h = hooks.heard;
    const struct {
        std::size_t index;
        int frame;
    } keyed[] = {
        {0, m.at("start")},       {1, m.at("jump")},         {3, m.at("cling")},
        {4, m.at("charge") + 50}, {5, m.at("strike")},       {6, m.at("strike")},
        {7, m.at("strike")},      {8, m.at("charge2") + 50}, {9, m.at("strike2")},
        {10, m.at("strike2")},    {11, m.at("strike2")},     {13, m.at("death")},
    };
    for (const auto& k : keyed) EXPECT_EQ(h[k.index].frame, k.frame) << Name(h[k.index].event);
    // He comes down after most of a second in the air; the next monster after the sinking.
    EXPECT_GT(h[2].frame, m.at("jump") + 60);
    EXPECT_LT(h[2].frame, m.at("cling"));
    EXPECT_GT(h[12].frame, m.at("strike2") + 100);
    EXPECT_LT(h[12].frame, m.at("death"));

    // Places: the swordsman's own for his events, the cells the sword reached, the monsters'
    // middles. The first monster comes on a quarter of the screen width (256 cells) to the
    // right of him, the second as far right of where he stepped to.
    EXPECT_DOUBLE_EQ(h[1].x, EventFight::kManX);
    EXPECT_DOUBLE_EQ(h[2].y, 0);
    EXPECT_DOUBLE_EQ(h[5].x, EventFight::kManX);
    EXPECT_DOUBLE_EQ(h[6].x, EventFight::kFleshX);
    EXPECT_DOUBLE_EQ(h[7].x, EventFight::kWeakSpotX);
    EXPECT_DOUBLE_EQ(h[7].y, 0);
    EXPECT_DOUBLE_EQ(h[11].x, EventFight::kMonsterX + 2);
    EXPECT_DOUBLE_EQ(h[0].x, 256 + 2);
    EXPECT_NEAR(h[12].x, EventFight::kManX - 10 + 256 + 2, 1);
    EXPECT_DOUBLE_EQ(h[13].y, 1);
}

TEST_F(GameEvents, TheDeathIsReportedOnceWhenTwoRedCellsKillInOneFrame) {
    EventFight::WriteMonsters(folder);
    Start();
    Frame();
    hooks.heard.clear();
    game::FrmMain().mMan->Die(2);
    game::FrmMain().mMan->Die(2);
    EXPECT_EQ(Names(), std::vector<std::string>{"Death"});
}

TEST_F(GameEvents, AStrikeAtASinkingMonsterIsNoSecondDefeat) {
    ReadyToStrike();
    game::clsMonster& monster = game::FrmMain().Monster(1);
    monster.mState = 3;
    monster.mHitTotal = 0;
    game::FrmMain().mMan->SwordHit();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Strike", "FleshCut", "WeakSpotStruck"}));
    EXPECT_EQ(monster.mState, 3);
}

TEST_F(GameEvents, AStrikeThatCutsSeveralCellsIsOneCut) {
    ReadyToStrike();
    // Flesh all the way: the weak spot painted over, the reach three cells.
    game::clsMonster& monster = game::FrmMain().Monster(1);
    for (double x : {6.0, 7.0})
        monster.SetColour2(x, 0, static_cast<std::int32_t>(testing_support::colours::Flesh));
    game::FrmMain().mMan->mSwordCounter = 100;
    game::FrmMain().mMan->SwordHit();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Strike", "FleshCut"}));
    EXPECT_EQ(game::FrmMain().GetColour(7, 0), -2); // all three were cut
}

} // namespace
