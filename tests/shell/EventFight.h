// A short fight in which every event a player hears happens, for the tests of the event hooks
// and of the sound effects. Two small monsters stand still. The first comes on at start; the
// swordsman, one cell left of it, jumps and lands, clings to its grip, charges and strikes
// (cutting one flesh cell and reaching the weak spot behind it), takes its total down with F and
// strikes again, which defeats it. It sinks, the second comes on far to the right, and he dies
// sunk into the ground. The caller may act after every frame (keep real time, say).
#pragma once

#include "HeadlessGame.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

class EventFight {
public:
    // The first monster's left column, and the swordsman's place beside it.
    static constexpr double kMonsterX = 5;
    static constexpr double kManX = 4.5;
    // What the first strike cuts and where both strikes find the weak spot.
    static constexpr double kFleshX = 5, kWeakSpotX = 6;

    EventFight(game::HeadlessSession& session, std::function<void()> afterFrame = {})
        : session_(session), afterFrame_(std::move(afterFrame)) {}

    // The two monsters, in the program folder's Monsters/. Each is two grip cells over a row
    // of flesh, weak spot and body.
    static void WriteMonsters(const std::filesystem::path& programFolder) {
        for (const char* name : {"01 Target 0.gif", "02 Second 0.gif"})
            WritePicture((programFolder / "Monsters" / name).string(), 4, 3, [](int x, int y) {
                if (y < 2) return x == 0 ? colours::Grass : platform::RGB(0, 0, 0);
                return x == 0 ? colours::Flesh : x == 1 ? colours::White : colours::Body;
            });
    }

    // Starts the game on a 1024 x 768 desktop and plays the fight; `marks` then holds the
    // frame (counted from 1) of each step the keys or the test took.
    void Play() {
        Start();
        Fight();
    }
    void Start() { session_.Start(1024, 768, game::DisplayProfile::Fixed1024x768, 12345); }
    void Fight() {
        Frame();
        marks["start"] = frame_;
        Stand();
        Frames(20);

        Key(32, "jump"); // Space
        Frames(110);     // up and down again

        Hold('X', 5, "cling");
        Frames(10);

        Strike("charge", "strike");
        for (int i = 0; i < 3; ++i) Key('F', nullptr);
        Strike("charge2", "strike2");
        Frames(105); // it sinks past 100 cells and the second comes on

        game::FrmMain().mMan->mY = 1; // inside the ground: crushed in the next frame
        Frame();
        marks["death"] = frame_;
        Frames(20);
    }

    std::map<std::string, int> marks;
    int FrameCount() const { return frame_; }

private:
    void Frame() {
        session_.Frame();
        ++frame_;
        if (afterFrame_) afterFrame_();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Presses a key for one frame, then lets it go for one.
    void Key(std::uint8_t key, const char* mark) {
        session_.Press(key);
        Frame();
        if (mark != nullptr) marks[mark] = frame_;
        session_.Release(key);
        Frame();
    }
    void Hold(std::uint8_t key, int frames, const char* mark) {
        session_.Press(key);
        Frame();
        marks[mark] = frame_;
        Frames(frames - 1);
        session_.Release(key);
    }
    // Z held for 55 frames (reach 1), let go with Right held; then the monster stands as
    // before, its kick and anger undone, so that the next step finds it where it was. A
    // monster that was defeated sinks shaking: he steps ten cells out of its way.
    void Strike(const char* chargeMark, const char* strikeMark) {
        Hold('Z', 55, chargeMark);
        session_.Press(39);
        Frame();
        marks[strikeMark] = frame_;
        session_.Release(39);
        if (game::FrmMain().Monster(1).mState != 3)
            Stand();
        else
            game::FrmMain().mMan->mX = kManX - 10;
        Frames(25);
    }
    // The first monster on the ground with its left column at kMonsterX, still; the swordsman
    // on the ground beside it.
    void Stand() {
        game::clsMonster& monster = game::FrmMain().Monster(1);
        monster.mState = 2;
        monster.mX = kMonsterX;
        monster.mY = 1 - monster.mHeight;
        monster.mSX = monster.mSY = 0;
        monster.mAngryCounter = 0;
        game::clsMan& man = *game::FrmMain().mMan;
        man.mX = kManX;
        man.mY = 0;
        man.mSX = man.mSY = 0;
    }

    game::HeadlessSession& session_;
    std::function<void()> afterFrame_;
    int frame_ = 0;
};

} // namespace testing_support
