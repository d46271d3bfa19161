// The content maker's WAV writer: what it writes is what the game's decoder reads, the same bytes
// every time, put in place whole.
#include "platform/audio/SoundWriter.h"
#include "platform/audio/SoundDecoder.h"
#include "platform/runtime/RuntimeError.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using testing_support::TempFolder;

namespace {

// Saves 16-bit mono samples with SaveWav and judges the result from outside: through SoundDecoder
// for what it plays, and through the raw file for its exact layout. Samples supplies the material
// for the round trip and the layout test, while the replacement and failure tests use three short
// samples. Each test works in a TempFolder of its own. The failure test also holds SaveWav to its
// error report and to leaving an existing file as it was.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators skip no whitespace, so every byte is kept; a file that does not open
    // gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The extremes of a sample and a few values between, then a ramp through all of them.
std::vector<std::int16_t> Samples() {
    std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 12345, -12345};
    // The ramp climbs in steps of 37 from -32768 and wraps once: i = 1771 gives 32759, i = 1772
    // gives -32740. With the seven values above that makes 3007 samples.
    for (int i = 0; i < 3000; ++i)
        samples.push_back(static_cast<std::int16_t>((i * 37) % 65536 - 32768));
    return samples;
}

TEST(SoundWriter, WritesWhatTheDecoderReadsBack) {
    TempFolder folder("sound-writer");
    const std::vector<std::int16_t> samples = Samples();
    for (const int rate : {8000, 22050, 48000}) {
        const std::string path = folder / ("read-back-" + std::to_string(rate) + ".wav");
        platform::SaveWav(samples, rate, path);
        int error = 0;
        const auto decoder = platform::SoundDecoder::OpenFile(path, error);
        ASSERT_NE(decoder, nullptr) << error;
        EXPECT_EQ(decoder->Rate(), rate);
        EXPECT_EQ(decoder->Channels(), 1);
        EXPECT_EQ(decoder->Frames(), static_cast<std::int64_t>(samples.size()));
        // The ten spare places let a decoder that returns too much show it; cutting to the count
        // read makes the comparison catch a short read as well.
        std::vector<std::int16_t> read(samples.size() + 10);
        read.resize(decoder->Read(read.data(), read.size()));
        EXPECT_EQ(read, samples) << rate << " Hz";
    }
}

TEST(SoundWriter, WritesTheSameBytesEveryTimeWithNothingButTheSound) {
    TempFolder folder("sound-writer");
    const std::vector<std::int16_t> samples = Samples();
    platform::SaveWav(samples, 22050, folder / "first.wav");
    platform::SaveWav(samples, 22050, folder / "second.wav");
    const std::string first = Bytes(folder / "first.wav");
    EXPECT_EQ(first, Bytes(folder / "second.wav"));
    // The plain header and the data: no chunk that could carry a time or a program's name.
    ASSERT_EQ(first.size(), 44 + 2 * samples.size());
    // The size check above stops the test first if the file is too short, since substr throws when
    // its start lies past the end.
    EXPECT_EQ(first.substr(0, 4), "RIFF");
    EXPECT_EQ(first.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(first.substr(36, 4), "data");
}

TEST(SoundWriter, ReplacesAFileWholeAndLeavesNothingBeside) {
    TempFolder folder("sound-writer");
    const std::string path = folder / "1.wav";
    std::ofstream(path) << "an older sound";
    platform::SaveWav({1, 2, 3}, 22050, path);
    int error = 0;
    const auto decoder = platform::SoundDecoder::OpenFile(path, error);
    ASSERT_NE(decoder, nullptr) << error;
    EXPECT_EQ(decoder->Frames(), 3);
    // A temporary file left behind by the save would make this count two.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST(SoundWriter, NamesTheFileItCannotWriteAndKeepsTheOldOne) {
    TempFolder folder("sound-writer");
    const std::string kept = folder / "kept.wav";
    std::ofstream(kept) << "the old sound";
    const struct {
        std::string path;
        int rate;
    } cases[] = {
        {folder / "no-such-folder/1.wav", 22050},
        {kept, 0},
        {kept, 400000},
        {folder.Path().string(), 22050}, // a folder is in the way
    };
    // A case that fails to throw is recorded without ending the loop, so the remaining ones still
    // run.
    for (const auto& c : cases) {
        try {
            platform::SaveWav({1, 2, 3}, c.rate, c.path);
            ADD_FAILURE() << "written: " << c.path << " at " << c.rate;
        } catch (const platform::RuntimeError& error) {
            EXPECT_EQ(error.Number(), platform::kPlatformError);
            EXPECT_NE(error.Text().find("'" + c.path + "'"), std::string::npos) << error.Text();
        }
    }
    // Read after the loop, so it covers both refused rates, 0 and 400000, aimed at this file.
    EXPECT_EQ(Bytes(kept), "the old sound");
}

} // namespace
