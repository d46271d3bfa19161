// The audio library's calls on their own: error codes, decoding of each file kind, the plays of
// a sample, a stream's states and position, and the attribute rules.
#include "platform/audio/Audio.h"
#include "platform/audio/Sample.h"
#include "platform/audio/SoundDecoder.h"
#include "platform/audio/WaveCapture.h"
#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace platform;
using namespace testing_support;

namespace {

// Runs each test with the library open on the default device and its output going to the wave back
// end, from which Capture can fetch what was played.
class AudioLibrary : public testing::Test {
protected:
    void SetUp() override {
        // Has to come before BASS_Init, which opens the output.
        UseWaveBackEnd();
        ASSERT_NE(BASS_Init(-1, 44100, 0, nullptr, nullptr), 0) << BASS_ErrorGetCode();
    }
    // Also runs after a test that closed the library itself; BASS_Free then just answers 0.
    void TearDown() override { BASS_Free(); }

    // A file that cannot be opened gives an empty vector, not an error.
    static std::vector<std::uint8_t> Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::string WriteBytes(const std::string& name, const std::string& bytes) {
        const std::string path = (ProcessFolder() / name).string();
        // The temporary stream closes at the end of this statement, so the file is complete when
        // its path is returned. Zero bytes inside the string are written like any others.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

// Uses plain TEST instead of the fixture, so the library has not been opened.
TEST(AudioLibraryClosed, EveryCallAnswersNotInitialised) {
    // The file does not exist, yet the expected code is BASS_ERROR_INIT and not
    // BASS_ERROR_FILEOPEN: the library's state is checked before the file.
    const std::string name = "nothing.wav";
    EXPECT_EQ(BASS_StreamCreateFile(0, name.c_str(), 0, 0, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    EXPECT_EQ(BASS_SampleLoad(0, name.c_str(), 0, 0, 1, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    EXPECT_EQ(BASS_ChannelPlay(1, 1), 0);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    EXPECT_EQ(BASS_ChannelIsActive(1), BASS_ACTIVE_STOPPED);
    EXPECT_EQ(BASS_Free(), 0);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
}

TEST_F(AudioLibrary, StartsOnceAndOnlyOnTheDefaultDevice) {
    EXPECT_EQ(BASS_Init(-1, 44100, 0, nullptr, nullptr), 0);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
    // Closed first, since an open library would answer BASS_ERROR_ALREADY and the device number
    // would go untested.
    BASS_Free();
    EXPECT_EQ(BASS_Init(2, 44100, 0, nullptr, nullptr), 0);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
    // A refused device leaves the library closed but able to open again.
    ASSERT_NE(BASS_Init(-1, 44100, 0, nullptr, nullptr), 0);
}

TEST_F(AudioLibrary, LoadFailuresCarryTheLibrarysCodes) {
    const std::string wav = WriteSine("good.wav", 440, 0.1);
    // Only the first 44 bytes are kept. The vector from Bytes is a temporary, but it lives until
    // the end of the statement, so the pointer holds while the string copies from it.
    std::string damaged = std::string(reinterpret_cast<const char*>(Bytes(wav).data()), 44);
    // A RIFF file starts with "RIFF" and a size of four bytes, so byte 8 is the first letter of
    // "WAVE".
    damaged[8] = 'X'; // "WAVE" no more
    const std::string folder = (ProcessFolder() / "a-folder").string();
    std::filesystem::create_directories(folder);
    const std::string garbage(1000, '\x5a');
    const struct {
        const char* what;
        bool memory;
        // A path, or the sound's bytes themselves when memory is true. The two empty sources
        // differ: an empty file opens and then has no known format, while zero bytes in memory
        // count as nothing to open.
        std::string source;
        int code;
    } cases[] = {
        {"a missing file", false, (ProcessFolder() / "missing.wav").string(), BASS_ERROR_FILEOPEN},
        {"a folder", false, folder, BASS_ERROR_FILEOPEN},
        {"a device", false, "/dev/zero", BASS_ERROR_FILEOPEN},
        {"a file of no sound format", false, WriteBytes("garbage.wav", garbage),
         BASS_ERROR_FILEFORM},
        {"a damaged header", false, WriteBytes("damaged.wav", damaged), BASS_ERROR_FILEFORM},
        {"three channels", false, WriteSine("three.wav", 440, 0.1, 0.5f, 3), BASS_ERROR_FILEFORM},
        {"an empty file", false, WriteBytes("empty.wav", ""), BASS_ERROR_FILEFORM},
        {"no bytes in memory", true, "", BASS_ERROR_FILEOPEN},
        {"garbage in memory", true, garbage, BASS_ERROR_FILEFORM},
    };
    for (const auto& c : cases) {
        const void* source = c.memory ? static_cast<const void*>(c.source.data())
                                      : static_cast<const void*>(c.source.c_str());
        // The length matters for memory only; for a file it is passed as 0.
        const auto length = c.memory ? c.source.size() : 0;
        // Stream and sample loading must agree on the code for the same source. The code is read
        // right after each call, before another call can replace it.
        EXPECT_EQ(BASS_StreamCreateFile(c.memory, source, 0, length, 0), 0u) << c.what;
        EXPECT_EQ(BASS_ErrorGetCode(), c.code) << c.what << " as a stream";
        EXPECT_EQ(BASS_SampleLoad(c.memory, source, 0, static_cast<DWORD>(length), 1, 0), 0u)
            << c.what;
        EXPECT_EQ(BASS_ErrorGetCode(), c.code) << c.what << " as a sample";
    }
}

TEST_F(AudioLibrary, APipeIsRefusedWithoutWaitingForAWriter) {
    const std::string fifo = (ProcessFolder() / "pipe.ogg").string();
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const bool sample : {false, true}) {
        // The load runs on a thread of its own so that a blocked one shows up as a timeout instead
        // of hanging the test program. The error code is fetched there too, directly after the
        // call it belongs to.
        auto load = std::async(std::launch::async, [&] {
            const DWORD handle = sample ? BASS_SampleLoad(0, fifo.c_str(), 0, 0, 1, 0)
                                        : BASS_StreamCreateFile(0, fifo.c_str(), 0, 0, 0);
            return std::pair(handle, BASS_ErrorGetCode());
        });
        if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "the load waits for a writer to the pipe";
            // A writer that comes and goes lets it go on, so that the test can end.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            // With O_NONBLOCK the open does not wait either: it fails with -1 when no reader has
            // the pipe open, and then there is nothing to close.
            if (writer >= 0) ::close(writer);
        }
        // Waits for the thread to finish, so the load is over before the pipe is removed.
        const auto [handle, code] = load.get();
        EXPECT_EQ(handle, 0u) << (sample ? "sample" : "stream");
        EXPECT_EQ(code, BASS_ERROR_FILEOPEN) << (sample ? "sample" : "stream");
    }
    ::unlink(fifo.c_str());
}

TEST_F(AudioLibrary, ASampleIsHeldToItsSizeLimitAndTheLibraryGoesOn) {
    // 0.5 s of stereo is 88200 bytes decoded.
    const struct {
        const char* what;
        // Counted in decoded bytes: 22050 frames of 2 channels at 2 bytes each make 88200. The
        // limit itself is still allowed, so 88200 loads and 88199 refuses the same sound.
        std::int64_t limit;
        std::string path;
        int code; // BASS_OK: it loads
    } cases[] = {
        // Three hours of silence, as the header tells it, in a file of a few kilobytes: refused
        // at once, before any of it is decoded.
        {"a header of three hours", kDefaultSampleByteLimit,
         WriteFlacClaiming("three-hours.flac", 0.5, 3ull * 3600 * 44100), BASS_ERROR_MEM},
        // A header that does not tell the length: the limit holds as the sound decodes.
        {"a length not told", 60000, WriteFlacClaiming("untold.flac", 0.5, 0), BASS_ERROR_MEM},
        {"a length not told, within", 88200, WriteFlacClaiming("untold.flac", 0.5, 0), BASS_OK},
        {"just over the limit", 88199, WriteSine("over.wav", 441, 0.5, 0.5f, 2), BASS_ERROR_MEM},
        {"just within it", 88200, WriteSine("within.wav", 441, 0.5, 0.5f, 2), BASS_OK},
    };
    const std::string tone = WriteSine("after.wav", 441, 0.1);
    for (const auto& c : cases) {
        // The limit is shared by the whole library and the call hands back the former one. It is
        // put back before the checks, because the short tone below must load under the normal
        // limit, and so must the samples of later tests.
        const std::int64_t before = SetSampleByteLimit(c.limit);
        const HSAMPLE sample = BASS_SampleLoad(0, c.path.c_str(), 0, 0, 1, 0);
        // Saved at once, since the calls that follow may set a code of their own.
        const int code = BASS_ErrorGetCode();
        SetSampleByteLimit(before);
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(sample != 0, c.code == BASS_OK) << c.what;
        // The same file still plays as a stream, and other sounds load.
        EXPECT_NE(BASS_StreamCreateFile(0, c.path.c_str(), 0, 0, 0), 0u) << c.what;
        EXPECT_NE(BASS_SampleLoad(0, tone.c_str(), 0, 0, 1, 0), 0u) << c.what;
    }
}

TEST_F(AudioLibrary, EveryFileKindDecodesAsStreamAndSampleFromFileAndMemory) {
    // Each file has a different rate, so a decoder that reported the 44100 given to BASS_Init
    // would fail on the other two.
    std::vector<std::pair<std::string, int>> files = {
        {"tone.wav", 44100}, {"tone.flac", 22050}, {"tone.ogg", 48000}};
    for (const auto& [name, rate] : files) {
        platform::SoundData sound;
        sound.rate = rate;
        sound.channels = 2;
        // The vector counts single samples, not frames: 48000 values in two channels are 24000
        // frames, which is 0.5 s at 48000.
        sound.samples.assign(static_cast<std::size_t>(rate), 0.25f); // half a second, stereo
        WriteSoundFile((ProcessFolder() / name).string(), sound);
    }
    // MP3 only where the installed libsndfile writes it (and so reads it).
    try {
        platform::SoundData sound{44100, 1, std::vector<float>(22050, 0.25f)};
        WriteSoundFile((ProcessFolder() / "tone.mp3").string(), sound);
        // Reached only when the write above did not throw, so an MP3 that could not be made is
        // left out of the loop instead of failing it.
        files.emplace_back("tone.mp3", 44100);
    } catch (const RuntimeError&) {
    }
    for (const auto& [name, rate] : files) {
        const std::string path = (ProcessFolder() / name).string();
        const std::vector<std::uint8_t> bytes = Bytes(path);
        // The same sound by four routes: stream and sample, each from the file and from memory. A
        // sample has no position or rate to ask for by itself, so a channel is taken from it to
        // stand beside the streams.
        const DWORD handles[] = {
            BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0),
            BASS_StreamCreateFile(1, bytes.data(), 0, bytes.size(), 0),
            BASS_SampleGetChannel(BASS_SampleLoad(0, path.c_str(), 0, 0, 1, 0), 0),
            BASS_SampleGetChannel(
                BASS_SampleLoad(1, bytes.data(), 0, static_cast<DWORD>(bytes.size()), 1, 0), 0)};
        for (const DWORD handle : handles) {
            ASSERT_NE(handle, 0u) << name << " code " << BASS_ErrorGetCode();
            DWORD freq = 0;
            ASSERT_NE(BASS_ChannelGetAttributes(handle, &freq, nullptr, nullptr), 0);
            EXPECT_EQ(freq, static_cast<DWORD>(rate)) << name;
            // MP3 frames pad the end, so its length is only close.
            EXPECT_NEAR(BASS_ChannelBytes2Seconds(handle, BASS_ChannelGetLength(handle)), 0.5,
                        name == "tone.mp3" ? 0.06 : 0.001)
                << name;
        }
    }
}

// The cases run on one stream and build on each other: the second expects the values that the
// first has set.
TEST_F(AudioLibrary, AttributesKeepClampAndFallBackToTheOwnRate) {
    const std::string path = WriteSine("attr.wav", 440, 0.1);
    const HSTREAM stream = BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
    ASSERT_NE(stream, 0u);
    const struct {
        // The value meaning "keep" is -1 for rate and volume but -101 for pan, because -1 is a
        // real pan position. Other values are held to 100 to 100000 for the rate, 0 to 100 for the
        // volume and -100 to 100 for the pan, and the call still succeeds.
        int freq, volume, pan;
        DWORD wantFreq, wantVolume;
        int wantPan;
    } cases[] = {
        {22050, 50, -30, 22050, 50, -30}, // set
        {-1, -1, -101, 22050, 50, -30},   // every value kept
        {0, 100, 100, 44100, 100, 100},   // 0 is the sound's own rate
        {5, 400, -300, 100, 100, -100},   // held at the ends
        {999999, 0, 0, 100000, 0, 0},
    };
    for (const auto& c : cases) {
        ASSERT_NE(BASS_ChannelSetAttributes(stream, c.freq, c.volume, c.pan), 0);
        DWORD freq = 0, volume = 0;
        int pan = 0;
        ASSERT_NE(BASS_ChannelGetAttributes(stream, &freq, &volume, &pan), 0);
        EXPECT_EQ(freq, c.wantFreq) << c.freq;
        EXPECT_EQ(volume, c.wantVolume) << c.volume;
        EXPECT_EQ(pan, c.wantPan) << c.pan;
    }
    // The answer is the set of flags now in force; a bit that is not supported is dropped without
    // an error.
    EXPECT_EQ(BASS_ChannelSetFlags(stream, BASS_SAMPLE_LOOP | 0x100), BASS_SAMPLE_LOOP);
    EXPECT_EQ(BASS_ChannelSetFlags(stream, 0), 0u);
    // A handle that was never given out.
    EXPECT_EQ(BASS_ChannelSetAttributes(stream + 1000, 0, 0, 0), 0);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

TEST_F(AudioLibrary, APlayOfASampleTakesOverTheLongestPlayingWhenAllAreBusy) {
    // Three seconds is long enough that no play ends by itself while the test runs.
    const std::string path = WriteSine("long.wav", 440, 3.0);
    // At most two plays at once; BASS_SAMPLE_OVER_POS lets a third replace the one that has got
    // furthest.
    const HSAMPLE sample = BASS_SampleLoad(0, path.c_str(), 0, 0, 2, BASS_SAMPLE_OVER_POS);
    ASSERT_NE(sample, 0u);
    const HCHANNEL first = BASS_SampleGetChannel(sample, 0);
    ASSERT_NE(BASS_ChannelPlay(first, 1), 0);
    // Gives the first play a lead over the second, so that it is clearly the one to be replaced.
    Wait(std::chrono::milliseconds(30));
    const HCHANNEL second = BASS_SampleGetChannel(sample, 0);
    ASSERT_NE(second, first);
    ASSERT_NE(BASS_ChannelPlay(second, 1), 0);
    EXPECT_EQ(BASS_ChannelIsActive(first), BASS_ACTIVE_PLAYING);
    EXPECT_EQ(BASS_ChannelIsActive(second), BASS_ACTIVE_PLAYING);

    const HCHANNEL third = BASS_SampleGetChannel(sample, 0);
    ASSERT_NE(third, 0u);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    ASSERT_NE(BASS_ChannelPlay(third, 1), 0);
    EXPECT_EQ(BASS_ChannelIsActive(first), BASS_ACTIVE_STOPPED); // taken over: its handle died
    // A dead handle and a play that has ended both answer BASS_ACTIVE_STOPPED; the error code is
    // what tells them apart.
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_EQ(BASS_ChannelIsActive(second), BASS_ACTIVE_PLAYING);
    EXPECT_EQ(BASS_ChannelIsActive(third), BASS_ACTIVE_PLAYING);

    // Stopping the sample ends all its plays and their handles, so third cannot be started again
    // afterwards.
    ASSERT_NE(BASS_SampleStop(sample), 0);
    EXPECT_EQ(BASS_ChannelIsActive(second), BASS_ACTIVE_STOPPED);
    EXPECT_EQ(BASS_ChannelPlay(third, 1), 0);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

// With one play allowed and no flag to replace it, asking for a channel during playback fails and
// leaves the running play alone.
TEST_F(AudioLibrary, WithoutTakeOverAFullSampleHasNoChannelAndAnIdlePlayIsReused) {
    const std::string path = WriteSine("short.wav", 440, 3.0);
    const HSAMPLE sample = BASS_SampleLoad(0, path.c_str(), 0, 0, 1, 0);
    ASSERT_NE(sample, 0u);
    const HCHANNEL play = BASS_SampleGetChannel(sample, 0);
    EXPECT_EQ(BASS_SampleGetChannel(sample, 0), play); // not playing yet: the same channel
    ASSERT_NE(BASS_ChannelPlay(play, 1), 0);
    EXPECT_EQ(BASS_SampleGetChannel(sample, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOCHAN);
    EXPECT_EQ(BASS_ChannelIsActive(play), BASS_ACTIVE_PLAYING);
}

TEST_F(AudioLibrary, AStreamPausesResumesStopsAndEnds) {
    const std::string path = WriteSine("stream.wav", 440, 1.0);
    const HSTREAM stream = BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_STOPPED);
    // There is nothing to pause before the first play, and the code says so instead of the call
    // succeeding idly.
    EXPECT_EQ(BASS_ChannelPause(stream), 0);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOPLAY);

    ASSERT_NE(BASS_ChannelPlay(stream, 1), 0);
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_PLAYING); // at once, not when decoded
    // Lets the stream get well past its start, so that the paused position compared below is not
    // just 0.
    ASSERT_TRUE(WaitUntil([&] { return BASS_ChannelGetPosition(stream) > 8000; }));
    ASSERT_NE(BASS_ChannelPause(stream), 0);
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_PAUSED);
    const QWORD paused = BASS_ChannelGetPosition(stream);
    // Long enough for a stream that was still running to have moved on.
    Wait(std::chrono::milliseconds(150));
    EXPECT_EQ(BASS_ChannelGetPosition(stream), paused);

    // The second argument decides where playback starts: 0 goes on from the paused position, 1
    // goes back to the beginning.
    ASSERT_NE(BASS_ChannelPlay(stream, 0), 0); // resumes
    ASSERT_TRUE(WaitUntil([&] { return BASS_ChannelGetPosition(stream) > paused; }));
    ASSERT_NE(BASS_ChannelStop(stream), 0);
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_STOPPED);
    // Stopping keeps the position where it was; only the next play with 1 resets it.
    const QWORD stopped = BASS_ChannelGetPosition(stream);
    EXPECT_GT(stopped, paused);

    ASSERT_NE(BASS_ChannelPlay(stream, 1), 0); // from the beginning
    EXPECT_LT(BASS_ChannelGetPosition(stream), stopped);
    ASSERT_TRUE(WaitUntil([&] { return BASS_ChannelIsActive(stream) == BASS_ACTIVE_STOPPED; }));
    // At its natural end the stream stays at exactly its full length, instead of rewinding to 0.
    EXPECT_EQ(BASS_ChannelGetPosition(stream), BASS_ChannelGetLength(stream));

    ASSERT_NE(BASS_StreamFree(stream), 0);
    EXPECT_EQ(BASS_ChannelPlay(stream, 1), 0);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

TEST_F(AudioLibrary, StreamsAndSamplesPlayThroughToTheOutput) {
    const std::string path = WriteSine("heard.wav", 441, 0.4);
    const HSTREAM stream = BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
    ASSERT_NE(BASS_ChannelPlay(stream, 1), 0);
    // The stream has to end before the sample starts; if they overlapped, less than the expected
    // 0.8 s would be heard.
    ASSERT_TRUE(WaitUntil([&] { return BASS_ChannelIsActive(stream) == BASS_ACTIVE_STOPPED; }));
    const HCHANNEL play = BASS_SampleGetChannel(BASS_SampleLoad(0, path.c_str(), 0, 0, 1, 0), 0);
    ASSERT_NE(BASS_ChannelPlay(play, 1), 0);
    ASSERT_TRUE(WaitUntil([&] { return BASS_ChannelIsActive(play) == BASS_ACTIVE_STOPPED; }));
    // Closes the output so that Capture reads a finished recording. TearDown calls BASS_Free
    // again, which does no harm.
    BASS_Free();
    const platform::SoundData heard = Capture();
    const Span span = Heard(heard);
    // Two plays of 0.4 s, one after the other, at the tone's pitch.
    EXPECT_GT(span.Seconds(heard.rate), 0.75);
    // Allows 3 percent, about 13 Hz to either side. A sound played at a wrong rate, such as 48000
    // for 44100, would be off by almost 9 percent.
    EXPECT_NEAR(Pitch(heard, 0, span), 441, 441 * 0.03);
}

// Death-test style: the child is a fresh process, so OpenAL reads the configuration given here.
TEST(AudioStartDeathTest, NoSoundCardStartsSilently) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto conf = ProcessFolder() / "no-card.conf";
    std::filesystem::create_directories(ProcessFolder());
    // ALSA is the only driver listed and its device does not exist, so opening has no other output
    // to fall back to.
    std::ofstream(conf) << "drivers = alsa\n[alsa]\ndevice = brontide-no-such-card\n";
    // The environment is changed inside the statement, so it touches the child process alone. The
    // child exits with 0 only if BASS_Init failed with BASS_ERROR_DRIVER, and the pattern "^$"
    // demands that nothing was printed to the error output.
    EXPECT_EXIT(
        {
            ::setenv("ALSOFT_CONF", conf.c_str(), 1);
            ::unsetenv("ALSOFT_DRIVERS");
            ::unsetenv("ALSOFT_LOGLEVEL");
            const BOOL started = BASS_Init(-1, 44100, 0, nullptr, nullptr);
            std::exit(started == 0 && BASS_ErrorGetCode() == BASS_ERROR_DRIVER ? 0 : 1);
        },
        testing::ExitedWithCode(0), "^$");
}

} // namespace
