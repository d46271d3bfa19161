// The synthesiser: small descriptions against the samples they must make.
#include "SoundText.h"

#include "platform/audio/SoundFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using testing_support::SoundText;

namespace {

// A header for a sound of `length` seconds at `rate` Hz; the layers follow.
std::string Header(int rate, double length) {
    return "sound \"Sounds/test/1.wav\"\nrate " + std::to_string(rate) + "\nlength " +
           std::to_string(length) + "\n";
}

std::size_t At(double seconds, int rate) {
    return static_cast<std::size_t>(std::llround(seconds * rate));
}

double Loudest(const std::vector<double>& mix, std::size_t from, std::size_t to) {
    double loudest = 0;
    for (std::size_t i = from; i < to; ++i) loudest = std::max(loudest, std::abs(mix[i]));
    return loudest;
}

double RootMeanSquare(const std::vector<double>& mix, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += mix[i] * mix[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

using Synthesis = SoundText;

// 1000 Hz at 8000 Hz: eight samples a cycle, each wave's shape at eighths of a cycle.
TEST_F(Synthesis, WavesStartAtZeroRisingAndRoundToSixteenBits) {
    const struct {
        const char* layers;
        std::vector<std::int16_t> samples;
    } cases[] = {
        {"tone sine 1000", {0, 23170, 32767, 23170, 0, -23170, -32767, -23170}},
        {"tone square 1000", {32767, 32767, 32767, 32767, -32767, -32767, -32767, -32767}},
        {"tone saw 1000", {0, 8192, 16384, 24575, -32767, -24575, -16384, -8192}},
        {"tone triangle 1000", {0, 16384, 32767, 16384, 0, -16384, -32767, -16384}},
        {"tone square 1000\ngain -20", {3277, 3277, 3277, 3277, -3277, -3277, -3277, -3277}},
        // Two full-scale layers add past full scale: held there, never wrapped round.
        {"tone square 1000\ntone square 1000",
         {32767, 32767, 32767, 32767, -32767, -32767, -32767, -32767}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Samples(Header(8000, 0.001) + c.layers), c.samples) << c.layers;
}

TEST_F(Synthesis, PitchSweepsMakeTheirNumberOfCycles) {
    // Over one second, the cycles are the sweep's mean pitch: (from + to) / 2 for a linear
    // sweep, (to - from) / ln(to / from) for an exponential one.
    const struct {
        const char* tone;
        double cycles;
    } cases[] = {
        {"tone sine 441", 441},
        {"tone sine 100 300", 200},
        {"tone sine 100 300 linear", 200},
        {"tone sine 400 100", 250},
        {"tone sine 100 400 exp", 300 / std::log(4.0)},
        {"tone square 400 100 exp", 300 / std::log(4.0)},
    };
    for (const auto& c : cases) {
        const std::vector<double> mix = Mix(Header(22050, 1) + c.tone);
        int rising = 0;
        for (std::size_t i = 1; i < mix.size(); ++i) rising += mix[i - 1] < 0 && mix[i] >= 0;
        EXPECT_NEAR(rising, c.cycles, 1.0) << c.tone;
    }
}

// A square wave of 1 Hz stays at full level for its first half second: through an envelope it
// shows the envelope itself.
TEST_F(Synthesis, EnvelopesHaveTheirShape) {
    const struct {
        const char* envelope;
        std::vector<std::pair<double, double>> levels; // (seconds, level)
    } cases[] = {
        {"envelope adsr 0.1 0.1 0.5 0.1",
         {{0, 0}, {0.05, 0.5}, {0.1, 1}, {0.15, 0.75}, {0.2, 0.5}, {0.3, 0.5}, {0.35, 0.25}}},
        // The release begins before the attack is over: it falls from where the level was.
        {"envelope adsr 0.2 0 1 0.3", {{0.05, 0.25}, {0.1, 0.5}, {0.25, 0.25}, {0.39, 0.0166667}}},
        {"envelope hit 0.01 0.3",
         {{0, 0}, {0.005, 0.5}, {0.01, 1}, {0.11, (0.1 - 0.001) / 0.999}, {0.31, 0}, {0.35, 0}}},
        {"envelope hit 0 0.1", {{0, 1}, {0.1, 0}}},
        {"envelope points 0.1,0 0.2,1 0.3,0.2",
         {{0, 0}, {0.1, 0}, {0.15, 0.5}, {0.25, 0.6}, {0.3, 0.2}, {0.39, 0.2}}},
        {"envelope flat", {{0, 1}, {0.39, 1}}},
    };
    for (const auto& c : cases) {
        const std::vector<double> mix = Mix(Header(8000, 0.4) + "tone square 1\n" + c.envelope);
        for (const auto& [time, level] : c.levels)
            EXPECT_NEAR(mix.at(At(time, 8000)), level, 1e-6) << c.envelope << " at " << time;
    }
}

TEST_F(Synthesis, ALayerSoundsDuringItsTimeWithItsEnvelopeFromItsStart) {
    const std::vector<double> mix =
        Mix(Header(8000, 0.3) + "tone square 1\nduring 0.1 0.2\nenvelope points 0,1 0.1,0");
    EXPECT_EQ(Loudest(mix, 0, At(0.1, 8000)), 0);
    EXPECT_DOUBLE_EQ(mix[At(0.1, 8000)], 1);
    EXPECT_NEAR(mix[At(0.15, 8000)], 0.5, 1e-9);
    EXPECT_EQ(Loudest(mix, At(0.2, 8000), mix.size()), 0);
}

TEST_F(Synthesis, FiltersAnswerAStep) {
    // The 1 Hz square again: a step from silence to full level at the start.
    const struct {
        const char* filter;
        double firstLow, firstHigh;     // the first sample
        double settledLow, settledHigh; // 50 ms later
    } cases[] = {
        {"filter lowpass 200", 0, 0.01, 0.99, 1.01},
        {"filter highpass 200", 0.9, 1, -0.01, 0.01},
        {"filter bandpass 200", 0, 0.1, -0.01, 0.01},
        // Two in a row: the band between them.
        {"filter highpass 100\nfilter lowpass 4000", 0.05, 1, -0.01, 0.01},
    };
    for (const auto& c : cases) {
        const std::vector<double> mix = Mix(Header(22050, 0.1) + "tone square 1\n" + c.filter);
        EXPECT_GE(mix[0], c.firstLow) << c.filter;
        EXPECT_LE(mix[0], c.firstHigh) << c.filter;
        EXPECT_GE(mix[At(0.05, 22050)], c.settledLow) << c.filter;
        EXPECT_LE(mix[At(0.05, 22050)], c.settledHigh) << c.filter;
        EXPECT_LT(Loudest(mix, 0, mix.size()), 1.06) << c.filter << ": rings too much";
    }
}

TEST_F(Synthesis, FiltersPassTheirBandAndCutTheRest) {
    const struct {
        const char* filter;
        int pitch;
        double low, high; // the level that comes through, full scale going in
    } cases[] = {
        {"lowpass 1000", 100, 0.97, 1.03},
        {"lowpass 1000", 6000, 0, 0.05},
        {"highpass 1000", 100, 0, 0.02},
        {"highpass 1000", 6000, 0.97, 1.03},
        {"bandpass 1000 q 2", 1000, 0.97, 1.03},
        {"bandpass 1000 q 2", 200, 0, 0.15},
        {"bandpass 1000 q 2", 5000, 0, 0.15},
        // A higher q, a narrower band.
        {"bandpass 1000 q 0.7", 800, 0.9, 1},
        {"bandpass 1000 q 10", 800, 0, 0.25},
    };
    for (const auto& c : cases) {
        const std::vector<double> mix = Mix(Header(22050, 0.5) + "tone sine " +
                                            std::to_string(c.pitch) + "\nfilter " + c.filter);
        const double through = Loudest(mix, mix.size() / 2, mix.size()); // once it has settled
        EXPECT_GE(through, c.low) << c.filter << " at " << c.pitch << " Hz";
        EXPECT_LE(through, c.high) << c.filter << " at " << c.pitch << " Hz";
    }
}

TEST_F(Synthesis, AFilterSweepsItsFrequencyAcrossTheLayer) {
    // 2000 Hz through a low pass opening from 100 to 5000 Hz: cut at first, through at the end.
    const std::vector<double> mix =
        Mix(Header(22050, 1) + "tone sine 2000\nfilter lowpass 100 5000");
    EXPECT_LT(Loudest(mix, At(0.05, 22050), At(0.2, 22050)), 0.1);
    EXPECT_GT(Loudest(mix, At(0.9, 22050), mix.size()), 0.7);
    // And closing again, the other way round.
    const std::vector<double> closing =
        Mix(Header(22050, 1) + "tone sine 2000\nfilter lowpass 5000 100");
    EXPECT_GT(Loudest(closing, At(0.05, 22050), At(0.1, 22050)), 0.7);
    EXPECT_LT(Loudest(closing, At(0.8, 22050), closing.size()), 0.1);
}

TEST_F(Synthesis, NoiseIsTheSameForTheSameSeedOnly) {
    for (const char* colour : {"white", "brown"}) {
        const std::string noise = Header(22050, 0.2) + "noise " + colour + " ";
        const std::vector<double> first = Mix(noise + "1"), again = Mix(noise + "1"),
                                  other = Mix(noise + "2"), zero = Mix(noise + "0");
        EXPECT_EQ(first, again) << colour;
        int same = 0;
        for (std::size_t i = 0; i < first.size(); ++i)
            same += first[i] == other[i] || first[i] == zero[i];
        EXPECT_LT(same, 10) << colour << ": another seed gave the same noise";
        EXPECT_GT(RootMeanSquare(zero, 0, zero.size()), 0.1) << colour << ": seed 0 is silent";
    }
}

TEST_F(Synthesis, WhiteNoiseIsEvenAndBrownNoiseIsLow) {
    const std::vector<double> white = Mix(Header(22050, 1) + "noise white 9");
    EXPECT_LE(Loudest(white, 0, white.size()), 1.0);
    EXPECT_NEAR(RootMeanSquare(white, 0, white.size()), std::sqrt(1 / 3.0), 0.01);
    double mean = 0;
    for (double level : white) mean += level / static_cast<double>(white.size());
    EXPECT_NEAR(mean, 0, 0.01);
    // How much a sample differs from the one before it, against the level: for white noise
    // about 1.4, for brown noise, whose power falls with pitch, about 0.1.
    const auto roughness = [](const std::vector<double>& mix) {
        std::vector<double> steps(mix.size() - 1);
        for (std::size_t i = 1; i < mix.size(); ++i) steps[i - 1] = mix[i] - mix[i - 1];
        return RootMeanSquare(steps, 0, steps.size()) / RootMeanSquare(mix, 0, mix.size());
    };
    EXPECT_GT(roughness(white), 1.3);
    const std::vector<double> brown = Mix(Header(22050, 1) + "noise brown 9");
    EXPECT_LT(roughness(brown), 0.2);
    EXPECT_GT(RootMeanSquare(brown, 0, brown.size()), 0.1);
}

TEST_F(Synthesis, PeakScalesTheLoudestSampleThere) {
    for (const char* gain : {"-30", "0", "12"}) {
        const std::vector<double> mix =
            Mix(Header(22050, 0.1) + "peak -6\ntone sine 440\ngain " + gain + "\nnoise white 3");
        EXPECT_NEAR(Loudest(mix, 0, mix.size()), std::pow(10.0, -6 / 20.0), 1e-12) << gain;
    }
    // Silence stays silence.
    const std::vector<double> silent =
        Mix(Header(22050, 0.1) + "peak -6\ntone sine 440\nenvelope points 0,0");
    EXPECT_EQ(Loudest(silent, 0, silent.size()), 0);
}

TEST_F(Synthesis, ALoopGoesOnFromItsLastSampleToItsFirst) {
    // The loop's first sample is what the layers make right after its last one: made one
    // crossfade longer without the loop, the sound shows what comes next.
    const std::string layers = "noise white 4\nfilter lowpass 2000\nnoise brown 5\n";
    const std::vector<double> loop = Mix(Header(22050, 1) + "loop 0.25\n" + layers);
    const std::vector<double> longer = Mix(Header(22050, 1.25) + layers);
    const std::size_t length = At(1, 22050), fade = At(0.25, 22050);
    ASSERT_EQ(loop.size(), length);
    EXPECT_EQ(loop[0], longer[length]);
    EXPECT_TRUE(std::equal(loop.begin() + fade, loop.end(), longer.begin() + fade));
    // Across the crossfade the level holds: no dip once each time round.
    EXPECT_NEAR(RootMeanSquare(loop, 0, fade) / RootMeanSquare(loop, fade, length), 1, 0.07);
}

TEST_F(Synthesis, TheMadeSoundIsTheSamplesAsAWav) {
    const std::string text =
        Header(22050, 0.05) + "peak -6\ntone triangle 300 200 exp\nenvelope hit 0.002 0.04";
    const std::filesystem::path written = content::MakeSound(Describe(text), folder.Path());
    EXPECT_EQ(written, folder.Path() / "Sounds" / "test" / "1.wav");
    const platform::SoundData read = platform::ReadSoundFile(written.string());
    EXPECT_EQ(read.rate, 22050);
    EXPECT_EQ(read.channels, 1);
    const std::vector<std::int16_t> samples = Samples(text);
    ASSERT_EQ(read.samples.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(std::lround(read.samples[i] * 32768), samples[i]) << "sample " << i;
}

} // namespace
