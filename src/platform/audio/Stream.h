// A sound played from its file as it goes: its decoder fills a short queue of OpenAL buffers
// block by block, on the stream pump's thread. The game's calls only set what should happen
// (play, pause, stop, restart) and never decode, so they never wait for the decoder; they hold
// the stream's lock just for the OpenAL calls they make.
// Covers: BASS_StreamCreateFile, BASS_StreamFree and the channel calls on a stream. Behind them:
// an OpenAL Soft source with a buffer queue, and a SoundDecoder (Stream.cpp).
#pragma once

#include "platform/audio/ChannelSettings.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class SoundDecoder;

class Stream {
public:
    // What one turn of the pump found.
    enum class Pumped { Idle, Full, Working };

    // Null with `error` = BASS_ERROR_MEM when OpenAL has no source or buffers left.
    static std::unique_ptr<Stream> Create(std::unique_ptr<SoundDecoder> decoder, int& error);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // The game's side.
    void Play(bool restart);
    bool Pause(int& error);
    void Stop();
    std::uint32_t IsActive();
    void Change(int freq, int volume, int pan);
    ChannelSettings Settings();
    void SetLoop(bool loop);
    // In bytes of 16-bit samples over all channels, like the library counts them.
    std::uint64_t Length() const;
    std::uint64_t Position();
    std::uint32_t Rate() const { return rate_; }
    int Channels() const { return channels_; }

    // The pump's side: one block decoded and queued at most.
    Pumped Pump();

private:
    struct Queued {
        unsigned buffer;
        std::int64_t start; // frame of the sound where the block begins
        std::int64_t frames;
    };
    static constexpr int kBuffers = 4;

    explicit Stream(std::unique_ptr<SoundDecoder> decoder);
    void Reclaim();                       // with the lock held
    void Discard(std::int64_t restartAt); // with the lock held
    std::int64_t FramePosition();         // with the lock held

    std::mutex mutex_;
    std::unique_ptr<SoundDecoder> decoder_; // the pump's alone once playing has begun
    std::uint32_t rate_;
    int channels_;
    std::int64_t frames_;
    unsigned source_ = 0;
    std::array<unsigned, kBuffers> buffers_{};

    // Under the lock.
    enum class State { Stopped, Playing, Paused } state_ = State::Stopped;
    ChannelSettings settings_;
    std::vector<unsigned> free_;
    std::deque<Queued> queued_;
    std::uint64_t generation_ = 1; // moves on whenever decoding must start again elsewhere
    std::int64_t restartAt_ = 0;   // where it starts again
    std::int64_t cursor_ = 0;      // where the queue's head begins, or would
    bool decodedAll_ = false;      // the decoder reached the end since the last restart
    bool ended_ = false;           // ... and everything decoded has been played
    std::atomic<bool> loop_{false};

    // The pump's alone.
    std::uint64_t pumpGeneration_ = 0;
    std::int64_t decodeAt_ = 0;
    bool cannotLoop_ = false; // going back to the start gave nothing
    std::vector<std::int16_t> block_;
};

// Slows the pump down after every block it decodes, as a busy machine or a slow disk would: the
// tests run streams dry with it. Answers the delay before; zero unless set.
std::chrono::microseconds SetStreamDecodeDelay(std::chrono::microseconds delay);

} // namespace platform
