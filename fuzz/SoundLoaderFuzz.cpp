// Feeds arbitrary bytes to the audio library's loaders: the decoder read to its end, a sample
// loaded whole, and a stream opened and played, all from memory. Every input must either load or
// be refused with one of the library's load error codes; a crash, a sanitizer report, a decoder
// that answers more than it was asked for or a stream that plays past its length is a finding. The
// seeds in corpus/sound are 50 ms tones written with the audio room's WriteSoundFile: WAV (mono and
// stereo), FLAC, Ogg Vorbis and MP3.
#include "platform/audio/Audio.h"
#include "platform/audio/Sample.h"
#include "platform/audio/SoundDecoder.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Enough for every code path, small enough that no input spends its time decoding for long.
constexpr std::int64_t kFuzzFrameLimit = std::int64_t{1} << 18;
// The library is opened afresh now and then: samples are kept until it closes.
constexpr int kInputsPerOpening = 256;
// Long enough for the stream thread to decode a few blocks of a stream, short enough to leave
// the fuzzer most of its time.
constexpr std::chrono::microseconds kPlayTime{500};

bool gOpen = false;
int gInputs = 0;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

bool LoadError(int code) {
    return code == platform::BASS_ERROR_FILEOPEN || code == platform::BASS_ERROR_FILEFORM ||
           code == platform::BASS_ERROR_MEM;
}

void Decode(const std::uint8_t* data, std::size_t size) {
    int error = platform::BASS_OK;
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
    const auto decoder = platform::SoundDecoder::OpenMemory(bytes, error);
    if (!decoder) {
        Require(LoadError(error));
        return;
    }
    Require(decoder->Channels() == 1 || decoder->Channels() == 2);
    Require(decoder->Rate() > 0 && decoder->Frames() >= 0);
    std::vector<std::int16_t> block(1024 * static_cast<std::size_t>(decoder->Channels()));
    std::int64_t frames = 0;
    for (std::size_t n; frames < kFuzzFrameLimit && (n = decoder->Read(block.data(), 1024)) > 0;)
        frames += static_cast<std::int64_t>(n);
    decoder->Seek(0);
    Require(decoder->Read(block.data(), 1024) <= 1024);
}

} // namespace

// libsndfile leaves the Vorbis decoder's set-up behind when an Ogg file fails half-way through
// its headers; that memory is the library's to free, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:vorbis_info_init\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::SetSampleByteLimit(kFuzzFrameLimit * 4); // stereo 16-bit
    ::setenv("ALSOFT_DRIVERS", "null", 1); // no sound card: the null back end mixes into nothing
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Decode(data, size);

    if (gOpen && ++gInputs % kInputsPerOpening == 0) {
        platform::BASS_Free();
        gOpen = false;
    }
    if (!gOpen) gOpen = platform::BASS_Init(-1, 44100, 0, nullptr, nullptr) != 0;
    if (!gOpen) return 0;

    const auto length = static_cast<platform::DWORD>(size);
    const platform::HSAMPLE sample =
        platform::BASS_SampleLoad(1, data, 0, length, 2, platform::BASS_SAMPLE_OVER_POS);
    if (sample == 0) {
        Require(LoadError(platform::BASS_ErrorGetCode()));
    } else {
        const platform::HCHANNEL channel = platform::BASS_SampleGetChannel(sample, 0);
        Require(channel != 0);
        Require(platform::BASS_ChannelBytes2Seconds(channel,
                                                    platform::BASS_ChannelGetLength(channel)) >= 0);
    }
    const platform::HSTREAM stream = platform::BASS_StreamCreateFile(1, data, 0, size, 0);
    if (stream == 0) {
        Require(LoadError(platform::BASS_ErrorGetCode()));
    } else {
        // Played for a moment, looping, while the stream thread decodes it: the decoder works
        // on that thread, and the stream is freed under its hands.
        platform::BASS_ChannelSetFlags(stream, platform::BASS_SAMPLE_LOOP);
        Require(platform::BASS_ChannelPlay(stream, 1) != 0);
        std::this_thread::sleep_for(kPlayTime);
        Require(platform::BASS_ChannelGetPosition(stream) <=
                platform::BASS_ChannelGetLength(stream));
        platform::BASS_ChannelPlay(stream, 1); // a restart while blocks are queued
        Require(platform::BASS_StreamFree(stream) != 0);
    }
    return 0;
}
