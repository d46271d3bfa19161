// Streams when the decoding falls behind or the loop flag comes late: what the output hears.
#include "platform/audio/Stream.h"
#include "platform/audio/Audio.h"
#include "platform/audio/WaveCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

using namespace platform;
using namespace testing_support;

namespace {

class StreamPlay : public testing::Test {
protected:
    void SetUp() override {
        UseWaveBackEnd();
        ASSERT_NE(BASS_Init(-1, 44100, 0, nullptr, nullptr), 0) << BASS_ErrorGetCode();
    }
    void TearDown() override {
        SetStreamDecodeDelay(std::chrono::microseconds{0});
        BASS_Free();
    }

    // Closes the library and answers what the output heard; the library is open again after.
    static SoundData Hear() {
        BASS_Free();
        SoundData heard = Capture();
        EXPECT_NE(BASS_Init(-1, 44100, 0, nullptr, nullptr), 0);
        return heard;
    }

    static QWORD Frames(double seconds) { return static_cast<QWORD>(seconds * kWaveRate); }
};

// How much of the rising line was heard, and the largest fall between two moments heard in turn
// (the output is silent between blocks while the decoding is late).
struct RampHeard {
    std::size_t frames = 0;
    double largestFall = 0;
};

RampHeard Follow(const SoundData& heard) {
    RampHeard ramp;
    double last = 0;
    for (std::size_t i = 0; i < heard.Frames(); ++i) {
        const double level = heard.samples[i * heard.channels];
        if (std::fabs(level) <= 0.01) continue;
        ++ramp.frames;
        if (ramp.frames > 1) ramp.largestFall = std::max(ramp.largestFall, last - level);
        last = level;
    }
    return ramp;
}

TEST_F(StreamPlay, AStreamThatRunsDryPlaysEveryBlockOnce) {
    // A block of 4096 frames lasts 93 ms; decoding each takes longer, so the source runs out
    // before every block but the first.
    SetStreamDecodeDelay(std::chrono::milliseconds(150));
    const std::string path = WriteRamp("dry.wav", 0.5);
    using std::chrono::milliseconds;
    const struct {
        const char* what;
        bool pauseWhenDry;   // paused when the source holds only played blocks
        milliseconds paused; // and resumed after this long
    } cases[] = {{"running dry", false, milliseconds(0)},
                 {"paused and resumed when dry", true, milliseconds(0)},
                 {"paused when dry until the next block is in", true, milliseconds(250)}};
    for (const auto& c : cases) {
        const HSTREAM stream = BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
        ASSERT_NE(stream, 0u);
        ASSERT_NE(BASS_ChannelPlay(stream, 1), 0);
        if (c.pauseWhenDry) {
            // The first block played out; the next is still being decoded.
            ASSERT_TRUE(WaitUntil([&] { return BASS_ChannelGetPosition(stream) >= 4096 * 2; }));
            ASSERT_NE(BASS_ChannelPause(stream), 0);
            Wait(c.paused);
            ASSERT_NE(BASS_ChannelPlay(stream, 0), 0);
        }
        ASSERT_TRUE(WaitUntil([&] { return BASS_ChannelIsActive(stream) == BASS_ACTIVE_STOPPED; }))
            << c.what;
        const RampHeard ramp = Follow(Hear());
        // Each block once: as many frames as the sound has, and the line never falls back.
        // (A block lost shows as 4096 frames missing, one played again as 4096 more.)
        EXPECT_NEAR(static_cast<double>(ramp.frames), static_cast<double>(Frames(0.5)), 600)
            << c.what;
        EXPECT_LT(ramp.largestFall, 0.02) << c.what;
    }
}

TEST_F(StreamPlay, LoopingSwitchedOnWhileTheLastBlocksPlayGoesRound) {
    // 0.2 s is three blocks: all of it is decoded and queued long before it has played.
    const std::string path = WriteSine("late-loop.wav", 441, 0.2);
    const HSTREAM stream = BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
    ASSERT_NE(stream, 0u);
    ASSERT_NE(BASS_ChannelPlay(stream, 1), 0);
    ASSERT_TRUE(WaitUntil([&] { return BASS_ChannelGetPosition(stream) >= Frames(0.05) * 2; }));
    ASSERT_EQ(BASS_ChannelSetFlags(stream, BASS_SAMPLE_LOOP), BASS_SAMPLE_LOOP);
    Wait(std::chrono::milliseconds(800));
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_PLAYING);
    // Switched off again, it plays on to the end of the round it is in.
    ASSERT_EQ(BASS_ChannelSetFlags(stream, 0), 0u);
    ASSERT_TRUE(WaitUntil([&] { return BASS_ChannelIsActive(stream) == BASS_ACTIVE_STOPPED; },
                          std::chrono::seconds(5)));
    const SoundData heard = Hear();
    const Span span = Heard(heard);
    EXPECT_GT(span.Seconds(heard.rate), 0.8);
    EXPECT_LT(LongestGap(heard, span), 0.005);
}

} // namespace
