// A set of sounds over a folder: random and chosen plays, the sound played last, stopping it.
#include "sound/kelBassSounds.h"
#include "SoundTestSupport.h"
#include "platform/runtime/Random.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace testing_support;
using game::kelBassSounds;

namespace {

// Gives each test a folder of three short tones that differ in pitch, and removes it afterwards,
// so a test may add or delete files without affecting the next.
class KelBassSounds : public SoundTest {
protected:
    std::filesystem::path folder;

    void SetUp() override {
        SoundTest::SetUp();
        folder = ProcessFolder() / "set";
        std::filesystem::create_directories(folder);
        // Written elsewhere and moved in: the folder must hold nothing but the three sounds.
        const std::pair<const char*, double> files[] = {
            {"c.wav", 500}, {"a.wav", 300}, {"b.wav", 400}};
        // Created in the order c, a, b, so a set that numbers them a, b, c has sorted the names
        // and not just kept the order of creation.
        for (const auto& [name, hz] : files)
            std::filesystem::rename(WriteSine(name, hz, 0.3), folder / name);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        SoundTest::TearDown();
    }

    // The full path, in the form in which a sound of the set reports its Filename.
    std::string File(const char* name) const { return (folder / name).string(); }
};

TEST_F(KelBassSounds, PlaysASoundByNumberInFolderOrderAndStopsIt) {
    kelBassSounds sounds;
    sounds.Initialize(1, folder.string(), 1);
    ASSERT_EQ(sounds.Count(), 3);
    EXPECT_FALSE(sounds.Playing());
    EXPECT_EQ(sounds.Sound(), nullptr);

    // Numbers start at 1, so 2 is b.wav.
    sounds.PlaySpecific(2, 100, 0, 0, 0);
    ASSERT_NE(sounds.Sound(), nullptr);
    EXPECT_EQ(sounds.Sound()->Filename(), File("b.wav"));
    EXPECT_TRUE(sounds.Playing());
    // Kept because Stopz clears what Sound() returns. The set still owns the sound, so the pointer
    // stays good for the check below.
    game::kelBassSound* second = sounds.Sound();

    sounds.Stopz();
    EXPECT_FALSE(sounds.Playing());
    EXPECT_EQ(sounds.Sound(), nullptr);
    EXPECT_FALSE(second->PlayingStream());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(KelBassSounds, PlayingFollowsTheSoundToItsEnd) {
    kelBassSounds sounds;
    sounds.Initialize(0, folder.string(), 2);
    sounds.PlaySpecific(3, 100, 0, 0, 0);
    EXPECT_TRUE(sounds.Playing());
    EXPECT_TRUE(WaitUntil([&] { return !sounds.Playing(); }));
    // Unlike Stopz, reaching the end leaves the last sound in place, so a caller must ask
    // Playing() and not test for null.
    EXPECT_NE(sounds.Sound(), nullptr); // still the sound played last
}

TEST_F(KelBassSounds, PlaysEverySoundAtRandom) {
    kelBassSounds sounds;
    sounds.Initialize(1, folder.string(), 1);
    // A fixed seed makes the picks the same in every run.
    platform::Randomize(99);
    std::set<std::string> picked;
    // With even odds, the chance that 40 picks miss one of three sounds is about 3 * (2/3)^40,
    // less than one in a million.
    for (int i = 0; i < 40; ++i) {
        sounds.PlayRandom(-100, 0, 0, 0);
        ASSERT_NE(sounds.Sound(), nullptr);
        EXPECT_TRUE(sounds.Playing());
        picked.insert(sounds.Sound()->Filename());
    }
    EXPECT_EQ(picked, (std::set<std::string>{File("a.wav"), File("b.wav"), File("c.wav")}));
}

TEST_F(KelBassSounds, StopzWithNothingPlayedAndNumbersOutsideTheSetDoNothing) {
    kelBassSounds sounds;
    sounds.Initialize(1, folder.string(), 1);
    sounds.Stopz();
    EXPECT_EQ(sounds.Sound(), nullptr);
    sounds.PlaySpecific(1, 100, 0, 0, 0);
    // Just below, just above and negative, for a set numbered 1 to 3. None may play, and none may
    // replace a.wav as the sound played last.
    for (const int number : {0, 4, -1}) sounds.PlaySpecific(number, 100, 0, 0, 0);
    ASSERT_NE(sounds.Sound(), nullptr);
    EXPECT_EQ(sounds.Sound()->Filename(), File("a.wav"));
}

TEST_F(KelBassSounds, ASecondInitializeReplacesTheSetAndFreesTheOldStreams) {
    kelBassSounds sounds;
    sounds.Initialize(1, folder.string(), 1);
    // Looping, so the stream is certain to be still playing when the set is replaced.
    sounds.PlaySpecific(1, 100, 0, 0, 1);
    // The handle and not the sound is kept, since the second Initialize discards the old sounds.
    const std::uint32_t playing = sounds.Sound()->BassHandle();
    ASSERT_EQ(platform::BASS_ChannelIsActive(playing), platform::BASS_ACTIVE_PLAYING);

    std::filesystem::remove(folder / "c.wav");
    sounds.Initialize(1, folder.string(), 1);
    EXPECT_EQ(sounds.Count(), 2);
    EXPECT_EQ(sounds.Sound(), nullptr); // nothing of the new set has played
    EXPECT_FALSE(sounds.Playing());
    EXPECT_EQ(platform::BASS_ChannelIsActive(playing), platform::BASS_ACTIVE_STOPPED);
    EXPECT_EQ(platform::BASS_ErrorGetCode(), platform::BASS_ERROR_HANDLE); // freed, not stopped
    sounds.PlaySpecific(2, 100, 0, 0, 0);
    ASSERT_NE(sounds.Sound(), nullptr);
    EXPECT_EQ(sounds.Sound()->Filename(), File("b.wav"));
    EXPECT_TRUE(sounds.Playing());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(KelBassSounds, AQuietLoadTakesTheFirstFilesAndReportsTheRestWithoutABox) {
    // A digit sorts before letters, so the order is 0-broken, a, b, c and the broken file is
    // number 1.
    std::ofstream(folder / "0-broken.wav", std::ios::binary) << "RIFF and nothing more";
    kelBassSounds sounds;
    // The last argument is the most files to take. With 3, the broken file uses up one place and
    // c.wav is left out.
    const kelBassSounds::LoadReport report = sounds.InitializeQuietly(0, folder.string(), 2, 3);
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(sounds.Count(), 3);
    EXPECT_EQ(sounds.Sound(1)->BassHandle(), 0u); // the broken one stays, without a channel
    EXPECT_EQ(sounds.Sound(3)->Filename(), File("b.wav"));
    ASSERT_EQ(report.failed.size(), 1u);
    EXPECT_EQ(report.failed[0].file, File("0-broken.wav"));
    EXPECT_EQ(report.failed[0].code, platform::BASS_ERROR_FILEFORM);
    EXPECT_EQ(report.leftOut, std::vector<std::string>{File("c.wav")});
    // Number 2 is a.wav: a failed neighbour neither shifts the numbers nor keeps the others from
    // playing.
    sounds.PlaySpecific(2, 100, 0, 0, 0);
    EXPECT_TRUE(sounds.Playing());

    // Room for all: nothing left out.
    EXPECT_TRUE(sounds.InitializeQuietly(0, folder.string(), 2, 4).leftOut.empty());
    EXPECT_EQ(sounds.Count(), 4);
}

TEST_F(KelBassSounds, AnEmptyFolderHasNothingToPlay) {
    const auto empty = ProcessFolder() / "empty-set";
    std::filesystem::create_directories(empty);
    kelBassSounds sounds;
    sounds.Initialize(1, empty.string(), 1);
    EXPECT_EQ(sounds.Count(), 0);
    // With a count of 0 there is no number to draw, so the call must return without touching a
    // sound.
    sounds.PlayRandom();
    EXPECT_EQ(sounds.Sound(), nullptr);
    EXPECT_FALSE(sounds.Playing());
    // Lies beside the fixture's folder, so TearDown does not remove it.
    std::filesystem::remove_all(empty);
}

} // namespace
