// The sound effects heard: the game with its additions plays through OpenAL Soft's wave back
// end, which mixes in real time into a file read back here. Every event's folder holds a tone of
// its own pitch (additions/SoundFolder.h), so the recording tells which folder sounded, when, and
// on which side. Frames are given real time, 20 ms each, so that the recording's clock is the
// game's. SOUND_EVENTS_TRACE=1 prints what the fight's recording holds.
#include "additions/Additions.h"

#include "additions/SoundFolder.h"
#include "additions/SoundsInGame.h"
#include "platform/audio/WaveCapture.h"
#include "shell/EventFight.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

using game::GameEvent;
using testing_support::EventFight;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kWindow = 0.05; // seconds a pitch is measured over
constexpr double kHop = 0.01;    // and how far apart

// The amplitude of one pitch in one channel over [begin, begin + frames), through a Hann window
// (Goertzel's recurrence): a tone of amplitude A reads A, others next to nothing.
double ToneLevel(const platform::SoundData& sound, int channel, double hz, std::size_t begin,
                 std::size_t frames) {
    if (begin + frames > sound.Frames() || frames < 2) return 0;
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * hz / sound.rate);
    double s1 = 0, s2 = 0, weights = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double window =
            0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / (frames - 1));
        weights += window;
        const double s =
            window * sound.samples[(begin + i) * sound.channels + channel] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return 2 * std::sqrt(std::max(power, 0.0)) / weights;
}

struct Level {
    double left = 0, right = 0;
    double Most() const { return std::max(left, right); }
};

Level LevelAt(const platform::SoundData& sound, double hz, double seconds) {
    const auto begin = static_cast<std::size_t>(std::max(0.0, seconds) * sound.rate);
    const auto frames = static_cast<std::size_t>(kWindow * sound.rate);
    return {ToneLevel(sound, 0, hz, begin, frames), ToneLevel(sound, 1, hz, begin, frames)};
}

// Where a pitch sounds in the recording: when it starts (seconds) and its loudest level on
// each side while it lasts.
struct Sounding {
    double start = 0;
    Level peak;
};

std::vector<Sounding> Soundings(const platform::SoundData& sound, double hz, double threshold) {
    std::vector<Sounding> found;
    bool on = false;
    const double length = static_cast<double>(sound.Frames()) / sound.rate;
    for (double t = 0; t + kWindow < length; t += kHop) {
        const Level level = LevelAt(sound, hz, t);
        if (level.Most() >= threshold && !on) found.push_back({t + kWindow / 2, {}});
        on = level.Most() >= threshold;
        if (on) {
            found.back().peak.left = std::max(found.back().peak.left, level.left);
            found.back().peak.right = std::max(found.back().peak.right, level.right);
        }
    }
    return found;
}

// The additions, noting when each event was reported, in seconds of the recording.
class TimedAdditions : public additions::Additions {
public:
    using Additions::Additions;
    struct Noted {
        GameEvent event;
        double at;
    };
    std::vector<Noted> noted;
    Clock::time_point opened;

    void Event(GameEvent event, double x, double y) override {
        noted.push_back({event, std::chrono::duration<double>(Clock::now() - opened).count()});
        Additions::Event(event, x, y);
    }
};

class SoundEffectsHeard : public testing_support::SoundsInGameBase<TimedAdditions> {
protected:
    void SetUp() override {
        testing_support::UseWaveBackEnd(); // before the first start opens OpenAL
        SoundsInGameBase::SetUp();
        testing_support::WriteSoundsFolder(folder);
    }
    // The library has just opened the recording.
    void Opened() { added->opened = Clock::now(); }
    // Runs frames until `seconds` of the recording have passed.
    void FramesUntil(double seconds) {
        while (Since() < seconds) {
            Frame();
            std::this_thread::sleep_until(Clock::now() + std::chrono::milliseconds(20));
        }
    }
    double Since() const {
        return std::chrono::duration<double>(Clock::now() - added->opened).count();
    }
    // An event at a place on the field, in field pixels across.
    void EventAtField(GameEvent event, double fieldX) {
        added->Event(event, (fieldX - game::gViewX) / game::gPixelWidth, 0);
    }
    platform::SoundData Heard() {
        session.Stop();
        return testing_support::Capture();
    }
};

const char* Name(GameEvent event) {
    return testing_support::ToneOf(event).folder;
}

TEST_F(SoundEffectsHeard, AFightIsHeardEventByEvent) {
    Install();
    Clock::time_point next;
    EventFight fight(session, [&] {
        // Real time: each frame ends 20 ms after the one before, or at once when it ran late.
        next = std::max(next + std::chrono::milliseconds(20), Clock::now());
        std::this_thread::sleep_until(next);
    });
    fight.Start();
    Opened();
    next = Clock::now();
    fight.Fight();
    const platform::SoundData heard = Heard();
    ASSERT_EQ(heard.channels, 2);
    const double length = static_cast<double>(heard.Frames()) / heard.rate;
    const bool trace = std::getenv("SOUND_EVENTS_TRACE") != nullptr;
    if (trace) std::printf("recording: %.2f s, %zu events reported\n", length, added->noted.size());
    ASSERT_GE(added->noted.size(), 14u);

    for (int e = 0; e <= static_cast<int>(GameEvent::Death); ++e) {
        const auto event = static_cast<GameEvent>(e);
        std::vector<double> expected;
        for (const auto& n : added->noted)
            if (n.event == event) expected.push_back(n.at);
        const std::vector<Sounding> found =
            Soundings(heard, testing_support::ToneOf(event).hz, 0.05);
        if (trace)
            for (const Sounding& s : found)
                std::printf("  %-9s %6.2f s  left %.3f right %.3f\n", Name(event), s.start,
                            s.peak.left, s.peak.right);
        ASSERT_FALSE(expected.empty()) << Name(event);
        ASSERT_EQ(found.size(), expected.size()) << Name(event);
        for (std::size_t i = 0; i < found.size(); ++i) {
            // Mixed a little ahead of the clock, measured over 50 ms windows.
            EXPECT_GT(found[i].start, expected[i] - 0.08) << Name(event) << " " << i;
            EXPECT_LT(found[i].start, expected[i] + 0.25) << Name(event) << " " << i;
        }
        if (event == GameEvent::MonsterRising) {
            // Both monsters come on right of the swordsman: heard on the right.
            for (const Sounding& s : found) EXPECT_GT(s.peak.right, 2 * s.peak.left) << s.start;
        }
        if (event == GameEvent::Strike) {
            // At the swordsman, who the camera keeps near the middle: both sides.
            for (const Sounding& s : found) {
                EXPECT_GT(s.peak.left, 0.5 * s.peak.right) << s.start;
                EXPECT_GT(s.peak.right, 0.5 * s.peak.left) << s.start;
            }
        }
    }

    // The wind blows all along.
    const double last = added->noted.back().at;
    int windy = 0, measured = 0;
    for (double t = 0.3; t < last; t += 0.1, ++measured)
        if (LevelAt(heard, testing_support::WindTone().hz, t).Most() > 0.03) ++windy;
    if (trace) std::printf("  wind      %d of %d points\n", windy, measured);
    EXPECT_GE(windy, measured * 95 / 100);
}

TEST_F(SoundEffectsHeard, EventsAreHeardOnTheirSideOfTheScreen) {
    Install();
    Start();
    Opened();
    FramesUntil(0.6); // the monster's rising rumble is over
    const double width = game::gFieldWidth;
    const struct {
        const char* where;
        double fieldX;
    } places[] = {{"left edge", 0}, {"middle", width / 2}, {"right edge", width}};
    std::vector<double> at;
    for (const auto& p : places) {
        at.push_back(Since());
        EventAtField(GameEvent::Jump, p.fieldX);
        FramesUntil(at.back() + 0.5);
    }
    const platform::SoundData heard = Heard();
    const double hz = testing_support::ToneOf(GameEvent::Jump).hz;
    std::vector<Level> levels;
    for (double t : at) levels.push_back(LevelAt(heard, hz, t + 0.1));
    EXPECT_GT(levels[0].left, 0.1);
    EXPECT_LT(levels[0].right, 0.1 * levels[0].left);
    EXPECT_NEAR(levels[1].left, levels[1].right, 0.1 * levels[1].left);
    EXPECT_GT(levels[2].right, 0.1);
    EXPECT_LT(levels[2].left, 0.1 * levels[2].right);
    // The edges are farther from the middle: less power on the two sides together.
    const auto power = [](const Level& l) { return l.left * l.left + l.right * l.right; };
    EXPECT_LT(power(levels[0]), 0.9 * power(levels[1]));
    EXPECT_LT(power(levels[2]), 0.9 * power(levels[1]));
}

TEST_F(SoundEffectsHeard, MSilencesTheWindAndTheEventsUntilPressedAgain) {
    Install();
    Start();
    Opened();
    FramesUntil(0.6);
    const auto toggle = [&] {
        Press('M');
        Frame();
        Release('M');
        return Since();
    };
    const double muted = toggle();
    FramesUntil(muted + 0.3);
    const double jumpMuted = Since();
    EventAtField(GameEvent::Jump, game::gFieldWidth / 2);
    FramesUntil(muted + 0.8);
    const double unmuted = toggle();
    FramesUntil(unmuted + 0.3);
    const double jumpHeard = Since();
    EventAtField(GameEvent::Jump, game::gFieldWidth / 2);
    FramesUntil(unmuted + 0.8);
    const platform::SoundData heard = Heard();

    const double wind = testing_support::WindTone().hz;
    const double jump = testing_support::ToneOf(GameEvent::Jump).hz;
    EXPECT_GT(LevelAt(heard, wind, muted - 0.2).Most(), 0.03);
    EXPECT_LT(LevelAt(heard, wind, muted + 0.15).Most(), 0.005);
    EXPECT_LT(LevelAt(heard, jump, jumpMuted + 0.1).Most(), 0.005);
    EXPECT_LT(LevelAt(heard, wind, unmuted - 0.1).Most(), 0.005);
    EXPECT_GT(LevelAt(heard, wind, unmuted + 0.2).Most(), 0.03);
    EXPECT_GT(LevelAt(heard, jump, jumpHeard + 0.1).Most(), 0.1);
}

TEST_F(SoundEffectsHeard, TheVolumeScalesEverySound) {
    // The same jump in the middle of the screen at each volume, compared at its loudest: on a
    // busy machine the mixer may fall behind the clock, so no fixed moment of the recording is
    // the same moment of the jump in every run.
    const auto jumpAt = [&](const char* controls) {
        std::ofstream(folder / "Controls.ini") << controls;
        Install();
        Start();
        Opened();
        FramesUntil(0.6);
        const double at = Since();
        EventAtField(GameEvent::Jump, game::gFieldWidth / 2);
        FramesUntil(at + 0.4);
        const platform::SoundData heard = Heard();
        const std::vector<Sounding> jumps =
            Soundings(heard, testing_support::ToneOf(GameEvent::Jump).hz, 0.01);
        return std::make_pair(jumps.size() == 1 ? jumps.front().peak : Level{}, heard);
    };
    const Level full = jumpAt("").first;
    const Level half = jumpAt("Volume=50\n").first;
    ASSERT_GT(full.left, 0.1);
    ASSERT_GT(half.left, 0.01) << "the jump at half volume was not heard as one sound";
    EXPECT_NEAR(half.left / full.left, 0.5, 0.05);
    EXPECT_NEAR(half.right / full.right, 0.5, 0.05);

    const platform::SoundData silent = jumpAt("Volume=0\n").second;
    EXPECT_EQ(added->Sounds().Sets(), 0);
    float loudest = 0;
    for (const float sample : silent.samples) loudest = std::max(loudest, std::fabs(sample));
    EXPECT_EQ(loudest, 0.0f);
}

} // namespace
