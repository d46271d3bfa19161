// A sound decoded whole into one OpenAL buffer, and the plays of it: up to `max` at once, each
// on a source of its own with its own settings. When all are busy a new play takes over the
// longest-playing one (BASS_SAMPLE_OVER_POS) or the quietest (BASS_SAMPLE_OVER_VOL), or there
// is no channel for it.
// Covers: BASS_SampleLoad, BASS_SampleGetChannel, BASS_SampleStop and the channel calls on a
// play of a sample. Behind them: OpenAL Soft buffers and sources (Sample.cpp).
#pragma once

#include "platform/audio/ChannelSettings.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class SoundDecoder;

class Sample {
public:
    struct Voice {
        unsigned source = 0;
        std::uint32_t handle = 0; // 0: the source waits for a play
        ChannelSettings settings;
        std::uint64_t started = 0; // when the play began, in plays of all samples
    };

    // Decodes the sound to its end; null with `error` set (BASS_ERROR_MEM for a sound of more
    // than SampleByteLimit() bytes decoded, or when memory runs out; BASS_ERROR_FILEFORM for
    // one with nothing in it).
    static std::unique_ptr<Sample> Load(SoundDecoder& decoder, std::uint32_t max,
                                        std::uint32_t flags, int& error);
    ~Sample();
    Sample(const Sample&) = delete;
    Sample& operator=(const Sample&) = delete;

    // A channel for a new play, as BASS_SampleGetChannel gives it: an idle play of this
    // sample keeps its handle (unless `onlyNew`); otherwise a new play gets `fresh`. A play taken
    // over loses its handle, which lands in `lost`. 0 with `error` = BASS_ERROR_NOCHAN when
    // every play is busy and none may be taken over.
    std::uint32_t GetChannel(bool onlyNew, std::uint32_t fresh, std::uint32_t& lost, int& error);
    // Stops every play; answers the handles that die with them.
    std::vector<std::uint32_t> StopAll();

    Voice* Find(std::uint32_t handle);
    bool Play(Voice& voice, bool restart, int& error);
    bool Pause(Voice& voice, int& error);
    void Stop(Voice& voice); // the play ends and its handle dies
    std::uint32_t IsActive(const Voice& voice) const;
    void Apply(const Voice& voice) const;
    // In bytes of 16-bit samples over all channels.
    std::uint64_t Length() const { return static_cast<std::uint64_t>(frames_) * channels_ * 2; }
    std::uint64_t Position(const Voice& voice) const;
    std::uint32_t Rate() const { return rate_; }
    int Channels() const { return channels_; }

private:
    Sample() = default;
    bool Busy(const Voice& voice) const;
    void Reset(Voice& voice, std::uint32_t handle);

    unsigned buffer_ = 0;
    std::uint32_t rate_ = 0;
    int channels_ = 0;
    std::int64_t frames_ = 0;
    std::uint32_t max_ = 1;
    std::uint32_t flags_ = 0;
    std::vector<Voice> voices_;
};

// The most a sample may hold, in bytes of 16-bit sound over all its channels: 64 MiB, over six
// minutes of stereo at 44.1 kHz. Longer sounds are music, which a stream plays in a third of a
// second's memory; decoding them whole would cost twice this (OpenAL keeps its own copy). The
// fuzzer and the tests lower it; answers the limit before.
constexpr std::int64_t kDefaultSampleByteLimit = std::int64_t{64} << 20;
std::int64_t SetSampleByteLimit(std::int64_t bytes);
std::int64_t SampleByteLimit();

} // namespace platform
