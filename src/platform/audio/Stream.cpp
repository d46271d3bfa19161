#include "platform/audio/Stream.h"

#include "platform/audio/Audio.h"
#include "platform/audio/SoundDecoder.h"

#include <AL/al.h>

#include <thread>

namespace platform {

namespace {

// Chosen: Streaming. Four blocks of 4096 frames hold about a third of a second at 44.1 kHz:
// enough to ride over a slow frame of the game, short enough that a restart is heard at once.
constexpr std::size_t kBlockFrames = 4096;

std::atomic<std::int64_t> gDecodeDelay{0}; // microseconds

} // namespace

std::chrono::microseconds SetStreamDecodeDelay(std::chrono::microseconds delay) {
    return std::chrono::microseconds{gDecodeDelay.exchange(delay.count())};
}

Stream::Stream(std::unique_ptr<SoundDecoder> decoder)
    : decoder_(std::move(decoder)), rate_(static_cast<std::uint32_t>(decoder_->Rate())),
      channels_(decoder_->Channels()), frames_(decoder_->Frames()) {
    settings_.frequency = rate_;
    block_.resize(kBlockFrames * static_cast<std::size_t>(channels_));
}

std::unique_ptr<Stream> Stream::Create(std::unique_ptr<SoundDecoder> decoder, int& error) {
    std::unique_ptr<Stream> stream(new Stream(std::move(decoder)));
    alGetError();
    alGenSources(1, &stream->source_);
    if (alGetError() != AL_NO_ERROR) {
        stream->source_ = 0;
        error = BASS_ERROR_MEM;
        return nullptr;
    }
    alGenBuffers(kBuffers, stream->buffers_.data());
    if (alGetError() != AL_NO_ERROR) {
        stream->buffers_.fill(0);
        error = BASS_ERROR_MEM;
        return nullptr;
    }
    stream->free_.assign(stream->buffers_.begin(), stream->buffers_.end());
    ApplySettings(stream->source_, stream->settings_, stream->rate_, stream->channels_, false);
    error = BASS_OK;
    return stream;
}

Stream::~Stream() {
    if (source_ != 0) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
    }
    if (buffers_[0] != 0) alDeleteBuffers(kBuffers, buffers_.data());
}

void Stream::Reclaim() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && !queued_.empty(); --processed) {
        ALuint buffer = queued_.front().buffer;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        cursor_ = queued_.front().start + queued_.front().frames;
        queued_.pop_front();
        free_.push_back(buffer);
    }
    // A source that ran dry counts every block queued to it as played, even one queued after:
    // emptied, it is set back to the start of its queue.
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (queued_.empty() && state == AL_STOPPED) alSourceRewind(source_);
}

void Stream::Discard(std::int64_t restartAt) {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    for (const Queued& block : queued_) free_.push_back(block.buffer);
    queued_.clear();
    ++generation_;
    restartAt_ = restartAt;
    cursor_ = restartAt;
    decodedAll_ = false;
    ended_ = false;
}

std::int64_t Stream::FramePosition() {
    if (queued_.empty()) return cursor_;
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // A source that ran dry has played every block it holds.
    if (state == AL_STOPPED) return queued_.back().start + queued_.back().frames;
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    std::int64_t left = offset;
    for (const Queued& block : queued_) {
        if (left < block.frames) return block.start + left;
        left -= block.frames;
    }
    return queued_.back().start + queued_.back().frames;
}

void Stream::Play(bool restart) {
    std::lock_guard lock(mutex_);
    // Chosen: Stopping and ending a stream. A stream that came to its end starts again from
    // the beginning; one stopped goes on from where it stopped unless a restart is asked for.
    if (restart || ended_) {
        Discard(0);
    } else if (state_ == State::Paused) {
        Reclaim();
        if (!queued_.empty()) alSourcePlay(source_);
    }
    state_ = State::Playing;
}

bool Stream::Pause(int& error) {
    std::lock_guard lock(mutex_);
    if (state_ != State::Playing) {
        error = state_ == State::Paused ? BASS_ERROR_ALREADY : BASS_ERROR_NOPLAY;
        return false;
    }
    Reclaim();
    alSourcePause(source_);
    state_ = State::Paused;
    return true;
}

void Stream::Stop() {
    std::lock_guard lock(mutex_);
    if (state_ == State::Stopped) return;
    Discard(FramePosition());
    state_ = State::Stopped;
}

std::uint32_t Stream::IsActive() {
    std::lock_guard lock(mutex_);
    if (state_ == State::Playing) return BASS_ACTIVE_PLAYING;
    if (state_ == State::Paused) return BASS_ACTIVE_PAUSED;
    return BASS_ACTIVE_STOPPED;
}

void Stream::Change(int freq, int volume, int pan) {
    std::lock_guard lock(mutex_);
    settings_.Change(freq, volume, pan, rate_);
    ApplySettings(source_, settings_, rate_, channels_, false);
}

ChannelSettings Stream::Settings() {
    std::lock_guard lock(mutex_);
    ChannelSettings settings = settings_;
    settings.loop = loop_.load();
    return settings;
}

void Stream::SetLoop(bool loop) {
    loop_.store(loop);
}

std::uint64_t Stream::Length() const {
    return static_cast<std::uint64_t>(frames_) * static_cast<std::uint64_t>(channels_) * 2;
}

std::uint64_t Stream::Position() {
    std::lock_guard lock(mutex_);
    return static_cast<std::uint64_t>(FramePosition()) * static_cast<std::uint64_t>(channels_) * 2;
}

Stream::Pumped Stream::Pump() {
    std::uint64_t generation = 0;
    std::int64_t seekTo = -1;
    bool loop = false;
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Playing) return Pumped::Idle; // a paused queue waits as it is
        Reclaim();
        if (generation_ != pumpGeneration_) {
            pumpGeneration_ = generation_;
            seekTo = restartAt_;
            decodedAll_ = false;
            cannotLoop_ = false;
        }
        loop = loop_.load();
        // Mended: Looping switched on near the end. The loop flag counts when the end is
        // reached, not when decoding got there: a stream whose last blocks are still playing
        // goes round again.
        if (decodedAll_ && loop && !cannotLoop_) decodedAll_ = false;
        if (decodedAll_ && queued_.empty()) {
            state_ = State::Stopped;
            ended_ = true;
            return Pumped::Idle;
        }
        if (decodedAll_ || free_.empty()) {
            // A block the source ran out of while the pump was late: it goes on.
            ALint state = AL_INITIAL;
            alGetSourcei(source_, AL_SOURCE_STATE, &state);
            if (!queued_.empty() && state != AL_PLAYING) alSourcePlay(source_);
            return Pumped::Full;
        }
        generation = generation_;
    }

    // Decoding, the slow part, goes on without the lock.
    std::size_t n = 0;
    if (seekTo < 0 || decoder_->Seek(seekTo)) {
        if (seekTo >= 0) decodeAt_ = seekTo;
        n = decoder_->Read(block_.data(), kBlockFrames);
        // Looping restarts the decoder; a sound with nothing in it, or one that cannot go back
        // to its start, does not go round for ever.
        if (n == 0 && loop && !cannotLoop_) {
            if (decoder_->Seek(0)) {
                decodeAt_ = 0;
                n = decoder_->Read(block_.data(), kBlockFrames);
            }
            cannotLoop_ = n == 0;
        }
    }
    if (const auto delay = gDecodeDelay.load(); delay > 0)
        std::this_thread::sleep_for(std::chrono::microseconds{delay});

    std::lock_guard lock(mutex_);
    if (generation != generation_ || state_ == State::Stopped) return Pumped::Working;
    if (n == 0) {
        decodedAll_ = true;
        return Pumped::Working;
    }
    // Mended: A stream that ran dry. A source that ran out while this block was decoded holds
    // only played blocks, and starting it again would play them all once more: they are taken
    // back first (and so on a pause and a resume).
    Reclaim();
    const ALuint buffer = free_.back();
    free_.pop_back();
    alBufferData(
        buffer, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, block_.data(),
        static_cast<ALsizei>(n * static_cast<std::size_t>(channels_) * sizeof(std::int16_t)),
        static_cast<ALsizei>(rate_));
    alSourceQueueBuffers(source_, 1, &buffer);
    queued_.push_back({buffer, decodeAt_, static_cast<std::int64_t>(n)});
    decodeAt_ += static_cast<std::int64_t>(n);
    if (state_ == State::Playing) {
        ALint state = AL_INITIAL;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) alSourcePlay(source_);
    }
    return Pumped::Working;
}

} // namespace platform
