// One sound through the audio library to the output: what is heard for each setting, the
// looping, pausing and overlapping plays, the attribute values pushed, the failure boxes, and
// the silence of every operation while the library is not started.
#include "sound/kelBassSound.h"
#include "SoundTestSupport.h"
#include "platform/audio/Sample.h"
#include "platform/system/ProgramFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace testing_support;
using game::kelBassSound;

namespace {

using KelBassSound = SoundTest;

// These are the typez values given to Initialize. The load and attribute rules are meant to hold
// for both, so many tests below loop over the two.
constexpr int kStream = 1;
constexpr int kSample = 0;

// The level of the sound's loudest 50 ms against its first 50 ms, on the left channel.
double PeakPowerOverFirst(const platform::SoundData& heard, Span span) {
    // Fifty milliseconds in frames: 44100 / 20 = 2205. The loop below moves by half a window, so a
    // loud stretch that straddles two windows still fills most of one of them.
    const std::size_t window = static_cast<std::size_t>(heard.rate) / 20;
    const double first = Rms(heard, 0, span.begin, span.begin + window);
    double loudest = 0;
    for (std::size_t at = span.begin; at + window <= span.end; at += window / 2)
        loudest = std::max(loudest, Rms(heard, 0, at, at + window));
    // Squared, because unrelated sounds add in power and not in amplitude: two equal noises
    // together read about 1.41 times the RMS of one, which is 2 here. The span's first window must
    // not be silent, as it is the divisor.
    return (loudest * loudest) / (first * first);
}

TEST_F(KelBassSound, AStreamAndASampleOfASineWaveSound) {
    const std::string path = WriteSine("sine.wav", 441, 0.5);
    for (const int typez : {kStream, kSample}) {
        // The sound lives inside the callback, so its destructor has run before the recording is
        // examined. What the checks need from it must be copied out to variables declared outside.
        const platform::SoundData heard = Hear([&] {
            kelBassSound sound;
            sound.Initialize(typez, path, 1);
            PlayToEnd(sound, 100, 0, 0);
        });
        const Span span = Heard(heard);
        EXPECT_NEAR(span.Seconds(heard.rate), 0.5, 0.02) << typez;
        EXPECT_NEAR(Pitch(heard, 0, span), 441, 441 * 0.02) << typez;
        // Pitch and length could also be measured on something very faint, so a least level is
        // asked for as well.
        EXPECT_GT(Rms(heard, 0, span.begin, span.end), 0.1) << typez;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(KelBassSound, VolumeIsSilentHalfAndFull) {
    const std::string path = WriteSine("volume.wav", 441, 0.3);
    const auto level = [&](double volume) {
        const platform::SoundData heard = Hear([&] {
            kelBassSound sound;
            sound.Initialize(kStream, path, 1);
            PlayToEnd(sound, volume, 0, 0);
        });
        // RMS times the root of the frame count is the root of the summed squares, so silence
        // around the sound does not change it. A recording twice as long through added silence has
        // an RMS lower by 1.41 and a root higher by 1.41.
        return Rms(heard, 0, 0, heard.Frames()) * std::sqrt(static_cast<double>(heard.Frames()));
    };
    const double full = level(100);
    // An assertion and not an expectation, because the two ratios below divide by this level.
    ASSERT_GT(full, 0);
    // Volume runs from -100 to 100 and becomes (volume + 100) / 2 percent, so 0 is half amplitude
    // and not silence.
    EXPECT_NEAR(level(0) / full, 0.5, 0.02);
    EXPECT_LT(level(-100) / full, 0.001);
}

TEST_F(KelBassSound, PanPutsTheSoundLeftCentreOrRight) {
    const std::string path = WriteSine("pan.wav", 441, 0.3);
    // The right channel's share of the level, left + right.
    const struct {
        double pan;
        // Bounds and not exact values, so the pan curve between the ends stays open. At -50 a
        // right share of at most 0.33 means the left is at least about twice as loud, while 0.02
        // still demands that the right is heard.
        double lowShare, highShare;
    } cases[] = {
        {-100, 0, 0.01},   // left only
        {-50, 0.02, 0.33}, // both, the left louder
        {0, 0.495, 0.505}, // even
        {50, 0.67, 0.98},  // both, the right louder
        {100, 0.99, 1},    // right only
    };
    for (const auto& c : cases) {
        const platform::SoundData heard = Hear([&] {
            kelBassSound sound;
            sound.Initialize(kStream, path, 1);
            PlayToEnd(sound, 100, c.pan, 0);
        });
        const double left = Rms(heard, 0, 0, heard.Frames());
        const double right = Rms(heard, 1, 0, heard.Frames());
        // The share divides by left + right, and a silent recording would give no usable number.
        // This stops the case before that happens.
        ASSERT_GT(std::max(left, right), 0.05) << "pan " << c.pan;
        EXPECT_GE(right / (left + right), c.lowShare) << "pan " << c.pan;
        EXPECT_LE(right / (left + right), c.highShare) << "pan " << c.pan;
    }
}

TEST_F(KelBassSound, PanSwingsAStereoSoundToOneSide) {
    const std::string path = WriteSine("pan-stereo.wav", 441, 0.3, 0.5f, 2);
    const struct {
        double pan;
        int silent; // the channel that must not sound, -1 for none
    } cases[] = {{-100, 1}, {0, -1}, {100, 0}};
    for (const auto& c : cases) {
        const platform::SoundData heard = Hear([&] {
            kelBassSound sound;
            sound.Initialize(kSample, path, 1);
            PlayToEnd(sound, 100, c.pan, 0);
        });
        const double level[2] = {Rms(heard, 0, 0, heard.Frames()),
                                 Rms(heard, 1, 0, heard.Frames())};
        if (c.silent < 0) {
            // Both channels carry the same tone, so with no pan their levels may differ by one
            // percent at most.
            EXPECT_NEAR(level[0] / level[1], 1.0, 0.01);
        } else {
            // 1 - silent picks the other channel: at pan -100 silent is 1, so the right must stay
            // below a hundredth of the left. The next check keeps two silent channels from being
            // taken for a good result.
            EXPECT_LT(level[c.silent], level[1 - c.silent] * 0.01) << "pan " << c.pan;
            EXPECT_GT(level[1 - c.silent], 0.05) << "pan " << c.pan;
        }
    }
}

TEST_F(KelBassSound, FrequencyScalesThePitchAndTheDuration) {
    const std::string path = WriteSine("pitch.wav", 441, 0.4);
    const struct {
        double frequency;
        double factor;
    } cases[] = {{100, 2.0}, {-100, 0.5}, {50, 1.5}, {0, 1.0}};
    for (const auto& c : cases) {
        for (const int typez : {kStream, kSample}) {
            const platform::SoundData heard = Hear([&] {
                kelBassSound sound;
                sound.Initialize(typez, path, 1);
                PlayToEnd(sound, 100, 0, c.frequency);
            });
            const Span span = Heard(heard);
            EXPECT_NEAR(Pitch(heard, 0, span), 441 * c.factor, 441 * c.factor * 0.02)
                << "frequency " << c.frequency << " type " << typez;
            // The sound is played faster or slower, not stretched, so its duration goes the
            // opposite way to its pitch: 0.4 s lasts 0.2 s at factor 2 and 0.8 s at factor 0.5.
            EXPECT_NEAR(span.Seconds(heard.rate), 0.4 / c.factor, 0.03)
                << "frequency " << c.frequency << " type " << typez;
        }
    }
}

TEST_F(KelBassSound, ALoopingStreamKeepsSoundingWithoutGaps) {
    const std::string path = WriteSine("loop.wav", 441, 0.25);
    bool playingLate = false;
    const platform::SoundData heard = Hear([&] {
        kelBassSound sound;
        sound.Initialize(kStream, path, 1);
        sound.Play(100, 0, 0, 1);
        Wait(std::chrono::milliseconds(1200));
        // Must be read before Stopz. After 1200 ms a file of 0.25 s would have ended long ago if
        // it did not loop, so true here means it is in its fifth round.
        playingLate = sound.PlayingStream();
        sound.Stopz();
    });
    EXPECT_TRUE(playingLate);
    const Span span = Heard(heard);
    EXPECT_GT(span.Seconds(heard.rate), 1.0); // four times round at least
    // Five milliseconds are about 220 frames at 44100 Hz. A break at the seam where the file
    // starts over would show as a longer gap.
    EXPECT_LT(LongestGap(heard, span), 0.005);
    EXPECT_NEAR(Pitch(heard, 0, span), 441, 441 * 0.02);
}

TEST_F(KelBassSound, PauseThenPlayResumesWhereItStoppedWithItsSettings) {
    const std::string path = WriteSine("pause.wav", 441, 1.0);
    // Starts as true, the wrong answer, so the check below fails if the callback never gets as far
    // as the assignment.
    bool playingWhilePaused = true;
    const platform::SoundData heard = Hear([&] {
        kelBassSound sound;
        sound.Initialize(kStream, path, 1);
        sound.Play(100, 0, 0, 0);
        Wait(std::chrono::milliseconds(300));
        sound.Pause();
        playingWhilePaused = sound.PlayingStream();
        Wait(std::chrono::milliseconds(500));
        sound.Play(-100, 100, 100, 1); // ignored: a paused sound just resumes
        // Also proves that the loop argument of the second Play was ignored: a looping sound would
        // keep PlayingStream true until the wait gave up.
        ASSERT_TRUE(WaitUntil([&] { return !sound.PlayingStream(); }));
    });
    EXPECT_FALSE(playingWhilePaused);
    const Span span = Heard(heard);
    const double gap = LongestGap(heard, span);
    // The pause lasts 500 ms. The lower bound leaves room for sound that was already mixed ahead
    // when Pause was called and for late timers.
    EXPECT_GT(gap, 0.35);
    // A second of sound in all: it went on from where it paused rather than starting again.
    EXPECT_NEAR(span.Seconds(heard.rate) - gap, 1.0, 0.06);
    // A tenth of a second in frames, 4410 at 44100 Hz. It measures the first and last stretch of
    // the sound, both well away from the pause.
    const std::size_t second = static_cast<std::size_t>(heard.rate) / 10;
    // The left channel must be as loud at the end as at the start. Volume -100 or pan 100 from the
    // second Play would have left it silent.
    EXPECT_NEAR(Rms(heard, 0, span.end - second, span.end),
                Rms(heard, 0, span.begin, span.begin + second), 0.01);
    // Frequency 100 would have doubled this to 882 Hz. The tolerance is wider than elsewhere
    // because only 100 ms are measured.
    EXPECT_NEAR(Pitch(heard, 0, {span.end - second, span.end}), 441, 441 * 0.03);
}

TEST_F(KelBassSound, PlayingStreamAndLengthFollowThePlay) {
    const std::string path = WriteSine("length.wav", 441, 0.75);
    for (const int typez : {kStream, kSample}) {
        kelBassSound sound;
        sound.Initialize(typez, path, 1);
        // The length is known from the load alone, before anything has played.
        EXPECT_FLOAT_EQ(sound.Length(), 0.75f) << typez;
        EXPECT_FALSE(sound.PlayingStream()) << typez;
        sound.Play(100, 0, 0, 0);
        EXPECT_TRUE(sound.PlayingStream()) << typez;
        EXPECT_TRUE(WaitUntil([&] { return !sound.PlayingStream(); })) << typez;
        // The second round starts from a sound that ended by itself, and then ends by Stopz.
        // PlayingStream must turn false at once there, with no wait.
        sound.Play(100, 0, 0, 0);
        EXPECT_TRUE(sound.PlayingStream()) << typez;
        sound.Stopz();
        EXPECT_FALSE(sound.PlayingStream()) << typez;
    }
}

TEST_F(KelBassSound, PlaysOfOneSampleOverlapUpToTheirNumber) {
    // Noise and not a tone: two plays of a sine 400 ms apart could strengthen or cancel each other
    // depending on phase, while noise shifted against itself simply adds its power.
    const std::string path = WriteNoise("noise.wav", 2.0);
    const struct {
        int number;
        double powerRise; // the loudest moment against one play alone
    } cases[] = {{2, 2.0}, {1, 1.0}};
    for (const auto& c : cases) {
        std::uint32_t firstHandle = 0, secondHandle = 0;
        double apart = 0; // seconds between the two plays
        const platform::SoundData heard = Hear([&] {
            kelBassSound sound;
            sound.Initialize(kSample, path, c.number);
            sound.Play(100, 0, 0, 0);
            const auto first = std::chrono::steady_clock::now();
            // Taken between the plays, since the next Play of a sample replaces the handle the
            // sound holds.
            firstHandle = sound.BassHandle();
            Wait(std::chrono::milliseconds(400));
            sound.Play(100, 0, 0, 0);
            apart = std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
            secondHandle = sound.BassHandle();
            // PlayingStream now answers for the second play, which is the later to end: with two
            // allowed, the first ends at 2.0 s and the second at about 2.4 s.
            ASSERT_TRUE(WaitUntil([&] { return !sound.PlayingStream(); }));
            Wait(std::chrono::milliseconds(100));
        });
        // The plays overlap only if the second starts within the 2 s of the first. The limit of
        // 1.5 s leaves half a second of overlap to measure.
        ASSERT_LT(apart, 1.5) << "the machine stalled: the plays did not overlap";
        // With a number of 1 the second play takes over from the first, yet it still gets a handle
        // of its own.
        EXPECT_NE(firstHandle, secondHandle) << c.number;
        const Span span = Heard(heard);
        // The first 50 ms hold one play alone and are the yardstick. With a tolerance of 0.3, two
        // plays must reach 1.7 to 2.3 and a single one 0.7 to 1.3, so the two results cannot be
        // confused.
        EXPECT_NEAR(PeakPowerOverFirst(heard, span), c.powerRise, 0.3) << c.number;
        // Whether the first play goes on or is taken over, the second ends 2 s after it began.
        EXPECT_NEAR(span.Seconds(heard.rate), 2.0 + apart, 0.1) << c.number;
    }
}

TEST_F(KelBassSound, TheAttributeStepPushesTheDerivedValues) {
    const std::string path = WriteSine("attributes.wav", 441, 0.2);
    kelBassSound sound;
    sound.Initialize(kStream, path, 1);
    ASSERT_NE(sound.BassHandle(), 0u);
    // Volume is (v + 100) / 2 rounded: -99 gives 0.5, then 0, and -97 gives 1.5, then 2. Pan is
    // rounded the same way, so 2.5 is 2 and -3.5 is -4. Frequency scales the file's 44100 Hz: 50
    // gives 66150, and -50 gives 44100 / 1.5 = 29400.
    const struct {
        double volume, pan, frequency;
        platform::DWORD wantVolume;
        int wantPan;
        platform::DWORD wantFrequency;
    } cases[] = {
        {-100, 0, 0, 0, 0, 44100},      {0, 0, 0, 50, 0, 44100},
        {100, 0, 0, 100, 0, 44100},     {-99, 2.5, 50, 0, 2, 66150}, // halves go to even
        {-97, -3.5, -50, 2, -4, 29400}, {20, 0, 100, 60, 0, 88200},
        {20, 0, -100, 60, 0, 22050},    {20, 0, 33.3333, 60, 0, 58800},
    };
    for (const auto& c : cases) {
        // Each setter must reach the channel by itself, without a Play. One sound serves all the
        // cases, so each case sets all three values and leaves nothing over from the one before.
        sound.Volume(c.volume);
        sound.Pan(c.pan);
        sound.Frequency(c.frequency);
        platform::DWORD frequency = 0, volume = 0;
        int pan = 0;
        // Read back from the library and not from the sound, whose getters return the settings as
        // they were given.
        platform::BASS_ChannelGetAttributes(sound.BassHandle(), &frequency, &volume, &pan);
        EXPECT_EQ(volume, c.wantVolume) << c.volume;
        EXPECT_EQ(pan, c.wantPan) << c.pan;
        EXPECT_EQ(frequency, c.wantFrequency) << c.frequency;
    }
    // Play with every argument left out keeps the stored settings.
    sound.Play(20, 30, 50, 1);
    sound.Play();
    EXPECT_EQ(sound.Volume(), 20);
    EXPECT_EQ(sound.Pan(), 30);
    EXPECT_EQ(sound.Frequency(), 50);
    EXPECT_TRUE(sound.Loopz());
    platform::DWORD frequency = 0, volume = 0;
    int pan = 0;
    platform::BASS_ChannelGetAttributes(sound.BassHandle(), &frequency, &volume, &pan);
    // The values of the first Play after conversion: (20 + 100) / 2 = 60, and 44100 * 1.5 = 66150.
    EXPECT_EQ(volume, 60u);
    EXPECT_EQ(pan, 30);
    EXPECT_EQ(frequency, 66150u);
    // -6666 and below keep; just above it is a value.
    sound.Play(-6666.5, -6665, -7000, 0);
    EXPECT_EQ(sound.Volume(), 20);
    // The getter returns the stored number unchanged, although it lies far outside the -100 to 100
    // used elsewhere.
    EXPECT_EQ(sound.Pan(), -6665);
    EXPECT_EQ(sound.Frequency(), 50);
    EXPECT_FALSE(sound.Loopz());
}

TEST_F(KelBassSound, EveryOperationIsANoOpWhileTheLibraryIsNotReady) {
    const std::string path = WriteSine("idle.wav", 441, 0.3);
    // Made directly through the library while everything is still ready, so that there is a real
    // stream for the sound to disturb later.
    const platform::HSTREAM stream = platform::BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
    ASSERT_NE(stream, 0u);
    // Only the game's flag is lowered. The library goes on working, so a call that the sound let
    // through would have a visible effect on the stream.
    game::gAudioReady = false;
    kelBassSound sound;
    sound.Initialize(kStream, path, 1);
    EXPECT_EQ(sound.BassHandle(), 0u);
    // Initialize returns before it records anything, even the name.
    EXPECT_EQ(sound.Filename(), "");
    // The handle setter is not held back by the flag. It lends the sound a working stream, so the
    // operations below do nothing because of the flag and not for want of a handle.
    sound.BassHandle(stream);
    sound.Volume(-100);
    sound.Frequency(100);
    sound.Play(100, 0, 0, 1);
    EXPECT_EQ(platform::BASS_ChannelIsActive(stream), platform::BASS_ACTIVE_STOPPED);
    platform::DWORD volume = 0, frequency = 0;
    platform::BASS_ChannelGetAttributes(stream, &frequency, &volume, nullptr);
    // The untouched values of a new stream. Volume(-100) would have left 0 here and Frequency(100)
    // 88200.
    EXPECT_EQ(volume, 100u);
    EXPECT_EQ(frequency, 44100u);
    EXPECT_FALSE(sound.PlayingStream());
    EXPECT_EQ(sound.Length(), 0.0f);

    // Started past the sound, to give Pause, Stopz and Terminate something they could interrupt.
    ASSERT_NE(platform::BASS_ChannelPlay(stream, 1), 0);
    sound.Pause();
    sound.Stopz();
    sound.Terminate();
    EXPECT_EQ(platform::BASS_ChannelIsActive(stream), platform::BASS_ACTIVE_PLAYING);
    // Terminate leaves the handle in place too; it neither frees the stream nor forgets it.
    EXPECT_EQ(sound.BassHandle(), stream);
    // False although the stream is playing, as the line before last shows: the flag is looked at
    // before the channel.
    EXPECT_FALSE(sound.PlayingStream());
    EXPECT_TRUE(boxes.empty());
    // Takes the borrowed stream away before the destructor runs, so the sound no longer holds a
    // handle it did not create.
    sound.BassHandle(0);
}

TEST_F(KelBassSound, FailuresShowTheirMessageWithTheLibrarysCode) {
    const std::string missing = (ProcessFolder() / "missing.wav").string();
    const std::string damaged = (ProcessFolder() / "damaged.ogg").string();
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the first case loads it.
    std::ofstream(damaged, std::ios::binary) << "OggS but nothing a decoder can use";
    const std::string good = WriteSine("good.wav", 441, 0.2);
    // The header claims 3 * 3600 * 44100 = 476,280,000 frames while the file holds 0.2 s. The
    // claimed length decides what a sample would need in memory; a stream does not need the whole
    // at once.
    const std::string threeHours = WriteFlacClaiming("three-hours.flac", 0.2, 3ull * 3600 * 44100);
    const struct {
        int typez;
        std::string name;
        int number;
        // The library's error code, or -1 for a load that must succeed. Resource names with
        // nothing behind them end in the same 2 as a missing file.
        int code;
    } cases[] = {
        {kStream, missing, 1, 2},     {kSample, missing, 1, 2},   {kStream, damaged, 1, 41},
        {kSample, damaged, 1, 41},    {kStream, "WAVE::7", 1, 2}, {kSample, "..::1", 1, 2},
        {kSample, good, 0, 20},       // no play may sound at once
        {kSample, threeHours, 1, 1},  // too long to hold whole: the memory error
        {kStream, threeHours, 1, -1}, // but as a stream it plays
    };
    for (const auto& c : cases) {
        // Loaded quietly, the sound keeps the code for its owner and shows no box.
        boxes.clear();
        kelBassSound quiet;
        quiet.InitializeQuietly(c.typez, c.name, c.number);
        // The -1 of a good load becomes 0, which is what LoadError says when nothing failed.
        EXPECT_EQ(quiet.LoadError(), std::max(c.code, 0)) << c.name;
        EXPECT_EQ(quiet.BassHandle() != 0, c.code < 0) << c.name;
        EXPECT_TRUE(boxes.empty()) << c.name;

        // The same load again through Initialize, which must come to the same result but with one
        // box for a failure.
        kelBassSound sound;
        sound.Initialize(c.typez, c.name, c.number);
        if (c.code < 0) {
            EXPECT_NE(sound.BassHandle(), 0u) << c.name;
            EXPECT_TRUE(boxes.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(sound.BassHandle(), 0u);
        // Stops the test when there is no box, because the next line reads the first one.
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0], "Error: kelBassSound: Initialize: Could not initialize '" + c.name +
                                ". Bass Error Code:" + std::to_string(c.code));
        EXPECT_EQ(sound.LoadError(), c.code) << c.name;
    }
    // A load that succeeds after one that failed clears the code.
    kelBassSound again;
    again.InitializeQuietly(kStream, missing, 1);
    again.InitializeQuietly(kStream, good, 1);
    EXPECT_EQ(again.LoadError(), 0);
    boxes.clear();
    kelBassSound failed;
    failed.Initialize(kStream, missing, 1);
    failed.Play(100, 0, 0, 0);
    ASSERT_EQ(boxes.size(), 2u);
    // Play without a channel fails with 5, the code for a bad handle. The name is still known
    // after the failed load, as the message needs it.
    EXPECT_EQ(boxes[1], "Error: kelBassSound: Play: Could not play '" + missing + ".5");
}

TEST_F(KelBassSound, APlayAfterAStopOrANewSoundStartsWithItsOwnArguments) {
    const std::string path = WriteSine("again.wav", 441, 2.0);
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing. They get
        // the type as well, since one of them loads again.
        void (*before)(kelBassSound& sound, const std::string& path, int typez);
    } cases[] = {
        {"paused, then stopped",
         [](kelBassSound& sound, const std::string&, int) {
             sound.Play(100, 0, 0, 0);
             sound.Pause();
             // Stopz has to drop the paused state. Otherwise the Play that follows would count as
             // a resume and ignore its arguments.
             sound.Stopz();
         }},
        {"paused, then a new Initialize",
         [](kelBassSound& sound, const std::string& path, int typez) {
             sound.Play(100, 0, 0, 0);
             sound.Pause();
             // No Stopz in between: loading anew must itself forget that the old sound was paused.
             sound.Initialize(typez, path, 1);
         }},
        {"a pause of a sound never played",
         [](kelBassSound& sound, const std::string&, int) { sound.Pause(); }},
    };
    for (const auto& c : cases) {
        for (const int typez : {kStream, kSample}) {
            kelBassSound sound;
            sound.Initialize(typez, path, 1);
            c.before(sound, path, typez);
            sound.Play(-50, 0, 100, 0);
            EXPECT_TRUE(sound.PlayingStream()) << c.what << ", type " << typez;
            platform::DWORD frequency = 0, volume = 0;
            platform::BASS_ChannelGetAttributes(sound.BassHandle(), &frequency, &volume, nullptr);
            // (-50 + 100) / 2 = 25, and 44100 * 2 = 88200 below. A Play taken for a resume would
            // have left volume 100 and 44100 Hz.
            EXPECT_EQ(volume, 25u) << c.what << ", type " << typez;
            EXPECT_EQ(frequency, 88200u) << c.what << ", type " << typez;
            EXPECT_LT(
                platform::BASS_ChannelBytes2Seconds(
                    sound.BassHandle(), platform::BASS_ChannelGetPosition(sound.BassHandle())),
                0.5f)
                << c.what << ", type " << typez; // from the beginning
        }
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(KelBassSound, TerminateTheDestructorAndANewInitializeFreeTheStream) {
    const std::string path = WriteSine("freed.wav", 441, 2.0);
    const struct {
        const char* what;
        // Takes the owning pointer by reference, so that the destructor case can destroy the sound
        // and leave the pointer empty.
        void (*end)(std::unique_ptr<kelBassSound>& sound, const std::string& path);
    } cases[] = {
        {"Terminate",
         [](std::unique_ptr<kelBassSound>& sound, const std::string&) {
             sound->Terminate();
             EXPECT_EQ(sound->BassHandle(), 0u);
         }},
        {"the destructor",
         [](std::unique_ptr<kelBassSound>& sound, const std::string&) { sound.reset(); }},
        {"a new Initialize",
         [](std::unique_ptr<kelBassSound>& sound, const std::string& path) {
             sound->Initialize(kStream, path, 1);
             EXPECT_NE(sound->BassHandle(), 0u);
         }},
    };
    for (const auto& c : cases) {
        auto sound = std::make_unique<kelBassSound>();
        sound->Initialize(kStream, path, 1);
        sound->Play(100, 0, 0, 1);
        // Copied now, because each ending makes the sound forget this handle or destroys the sound
        // itself.
        const std::uint32_t handle = sound->BassHandle();
        ASSERT_EQ(platform::BASS_ChannelIsActive(handle), platform::BASS_ACTIVE_PLAYING);
        c.end(sound, path);
        // Not just stopped: the handle is gone.
        EXPECT_EQ(platform::BASS_ChannelIsActive(handle), platform::BASS_ACTIVE_STOPPED) << c.what;
        // A stream that was merely stopped gives the same STOPPED answer, so the error code
        // decides. It belongs to the library call just before; no other call may come between the
        // two.
        EXPECT_EQ(platform::BASS_ErrorGetCode(), platform::BASS_ERROR_HANDLE) << c.what;
        if (sound) {
            // After Terminate this compares with 0, after a new Initialize with a fresh handle.
            // The destructor case has no sound left to ask.
            EXPECT_NE(sound->BassHandle(), handle) << c.what;
        }
    }
    EXPECT_TRUE(boxes.empty());
}

// Run in a process of its own, with its address space held to what it has and a little more:
// a sample the header says is 480 MB cannot be had, and the sound after it plays all the same.
[[noreturn]] void LoadTooMuchThenPlay(const std::string& huge, const std::string& tone) {
    // No fixture runs in this process, so the box collector and the start of the library are set
    // up by hand.
    std::vector<std::string> shown;
    platform::SetMessageBoxHandler(
        [&](const std::string& text, const std::string&) { shown.push_back(text); });
    game::gAudioReady = platform::BASS_Init(-1, 44100, 0, nullptr, nullptr) != 0;
    // Raised to 1 GiB, well above the 480 MB asked for, so that the refusal comes from the memory
    // itself and not from this limit.
    platform::SetSampleByteLimit(std::int64_t{1} << 30);
    long pages = 0;
    // The first field of statm is the size of the address space in pages. It is read after
    // BASS_Init, so what the library has mapped counts as already in use.
    std::ifstream("/proc/self/statm") >> pages;
    rlimit limit{};
    // The present size in bytes plus 256 MiB: enough for the short tone, too little for 480 MB.
    limit.rlim_cur = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + (256 << 20);
    limit.rlim_max = RLIM_INFINITY;
    ::setrlimit(RLIMIT_AS, &limit);
    kelBassSound big;
    big.Initialize(kSample, huge, 1);
    kelBassSound after;
    after.Initialize(kSample, tone, 1);
    after.Play(100, 0, 0, 0);
    // The checks are joined into one value because the exit status carries the result to the
    // parent. The count of boxes is tested before the first is read.
    const bool good = game::gAudioReady && big.BassHandle() == 0 && shown.size() == 1 &&
                      shown[0].ends_with("Bass Error Code:1") && after.PlayingStream();
    // exit does not unwind the stack, so the two sounds are not destroyed. It also keeps the
    // promise of [[noreturn]].
    std::exit(good ? 0 : 1);
}

TEST(KelBassSoundDeathTest, MemoryThatRunsOutIsTheMemoryErrorAndTheGameGoesOn) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve address space of their own, which the limit stops";
#endif
    // The threadsafe style runs the test binary afresh for the child, so it starts without the
    // threads and the library state of earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::filesystem::create_directories(ProcessFolder());
    // 120,000,000 frames at four bytes each are the 480 MB, against the 256 MiB the child has to
    // spare.
    const std::string huge = WriteFlacClaiming("huge.flac", 0.2, 120'000'000);
    const std::string tone = WriteSine("after-huge.wav", 441, 1.0);
    EXPECT_EXIT(LoadTooMuchThenPlay(huge, tone), testing::ExitedWithCode(0), "");
}

TEST_F(KelBassSound, WithNoSourceLeftTheBoxesShowThatNoChannelIsFree) {
    // Every source the mixer has goes to plays of another sample.
    const std::string path = WriteSine("hog.wav", 441, 30, 0.0f);
    // With 65535 plays allowed, the sample's own number is not what ends the loop below; the
    // mixer's sources run out first. The tone is silent and 30 s long, so no play should finish
    // and give its source back meanwhile.
    const platform::HSAMPLE hog = platform::BASS_SampleLoad(0, path.c_str(), 0, 0, 65535, 0);
    ASSERT_NE(hog, 0u);
    int plays = 0;
    for (; plays < 5000; ++plays) {
        // The 1 asks for a new channel and never for one taken over from an earlier play, so
        // failure means that none is free.
        const platform::HCHANNEL channel = platform::BASS_SampleGetChannel(hog, 1);
        if (channel == 0) break;
        platform::BASS_ChannelPlay(channel, 1);
    }
    // Read directly after the failed request. A loop that ended at its cap of 5000 would not have
    // this code, and the test would stop here.
    ASSERT_EQ(platform::BASS_ErrorGetCode(), platform::BASS_ERROR_NOCHAN);
    ASSERT_GT(plays, 0);

    kelBassSound sound;
    sound.Initialize(kSample, path, 1);
    sound.Play(); // no channel: a play of handle 0
    sound.Play(); // a fresh channel asked for, and none there
    // One box from each call, in order: 18 when the load finds no channel, 5 for the play of
    // handle 0, then 18 again when a new channel is refused.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "Error: kelBassSound: Initialize: Could not initialize '" + path +
                            ". Bass Error Code:18");
    EXPECT_EQ(boxes[1], "Error: kelBassSound: Play: Could not play '" + path + ".5");
    EXPECT_EQ(boxes[2], "Error: kelBassSound: Play: Could not play '" + path + ".18");
}

TEST_F(KelBassSound, AResourceNamePlaysTheProgramsResourceFile) {
    const std::filesystem::path program = ProcessFolder() / "program";
    std::filesystem::create_directories(program / "resources" / "WAVE");
    const std::string tone = WriteSine("tone-resource.wav", 441, 0.5);
    std::filesystem::copy_file(tone, program / "resources" / "WAVE" / "101.wav",
                               std::filesystem::copy_options::overwrite_existing);
    // The setting is shared by the whole process, so it is set again after the loop for the tests
    // that follow.
    platform::SetProgramFolder(program.string());
    for (const int typez : {kStream, kSample}) {
        const platform::SoundData heard = Hear([&] {
            kelBassSound sound;
            // Blanks around the parts are dropped and the case of the type does not matter, so
            // this leads to resources/WAVE/101.wav.
            sound.Initialize(typez, " wave :: 101 ", 1);
            EXPECT_FLOAT_EQ(sound.Length(), 0.5f); // every byte of it, to the last frame
            PlayToEnd(sound, 100, 0, 0);
        });
        const Span span = Heard(heard);
        EXPECT_NEAR(span.Seconds(heard.rate), 0.5, 0.03) << typez;
        EXPECT_NEAR(Pitch(heard, 0, span), 441, 441 * 0.02) << typez;
    }
    platform::SetProgramFolder("");
    EXPECT_TRUE(boxes.empty());
}

} // namespace
