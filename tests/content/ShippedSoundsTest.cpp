// The sounds the game ships: one folder for each event the game plays, each sound short, mono at
// the shipped rate, peaking near -6 dB without a click at either end; the wind a quiet loop that
// joins without one.
#include "TestPaths.h"
#include "platform/audio/SoundFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kSounds =
    std::filesystem::path(testing_support::kContentDir) / "Sounds";
// The events the game plays a sound for, and the one loop.
const std::set<std::string> kEvents = {"jump",     "land",     "cling",  "charged", "strike", "cut",
                                       "weakspot", "defeated", "rising", "death",   "wind"};

double Decibels(double level) {
    return 20 * std::log10(level);
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A shipped sound, mono at the shipped rate, and between these lengths.
platform::SoundData ReadShipped(const std::filesystem::path& file, double shortest,
                                double longest) {
    const platform::SoundData sound = platform::ReadSoundFile(file.string());
    EXPECT_EQ(sound.rate, 22050);
    EXPECT_EQ(sound.channels, 1);
    const double seconds = static_cast<double>(sound.Frames()) / sound.rate;
    EXPECT_GE(seconds, shortest);
    EXPECT_LE(seconds, longest);
    return sound;
}

TEST(ShippedSounds, EveryEventHasAFolderOfWavsAndThereIsNoOtherFolder) {
    std::set<std::string> folders;
    for (const auto& folder : FilesIn(kSounds)) {
        folders.insert(folder.filename().string());
        const std::vector<std::filesystem::path> files = FilesIn(folder);
        EXPECT_FALSE(files.empty()) << folder;
        for (const auto& file : files) EXPECT_EQ(file.extension(), ".wav") << file;
    }
    // A folder of another name would never be played.
    EXPECT_EQ(folders, kEvents);
}

TEST(ShippedSounds, AreShortMonoAndPeakNearMinusSixWithoutAClick) {
    for (const std::string& event : kEvents) {
        if (event == "wind") continue;
        const double longest =
            event == "defeated" || event == "rising" || event == "death" ? 2.5 : 0.7;
        for (const auto& file : FilesIn(kSounds / event)) {
            SCOPED_TRACE(file.string());
            const platform::SoundData sound = ReadShipped(file, 0.05, longest);
            ASSERT_FALSE(sound.samples.empty());
            double loudest = 0;
            for (float level : sound.samples) loudest = std::max(loudest, std::abs(double(level)));
            EXPECT_NEAR(Decibels(loudest), -6, 1.5);
            // Starting or stopping away from silence is a click.
            EXPECT_LT(std::abs(sound.samples.front()), 0.01);
            EXPECT_LT(std::abs(sound.samples.back()), 0.01);
        }
    }
}

TEST(ShippedSounds, TheWindIsAQuietLoopThatJoinsWithoutAClick) {
    for (const auto& file : FilesIn(kSounds / "wind")) {
        SCOPED_TRACE(file.string());
        const platform::SoundData wind = ReadShipped(file, 3.5, 7);
        ASSERT_FALSE(wind.samples.empty());
        double loudest = 0, sum = 0, largestStep = 0;
        for (std::size_t i = 0; i < wind.samples.size(); ++i) {
            loudest = std::max(loudest, std::abs(double(wind.samples[i])));
            sum += double(wind.samples[i]) * wind.samples[i];
            if (i > 0)
                largestStep =
                    std::max(largestStep, std::abs(double(wind.samples[i] - wind.samples[i - 1])));
        }
        // Under everything else: its peak far below the effects', its average below theirs.
        EXPECT_NEAR(Decibels(loudest), -24, 3);
        EXPECT_LE(Decibels(std::sqrt(sum / wind.samples.size())), -28);
        // Going round, the last sample is followed by the first: a step no larger than the
        // wind takes anywhere else.
        EXPECT_LE(std::abs(double(wind.samples.front() - wind.samples.back())), largestStep);
    }
}

} // namespace
