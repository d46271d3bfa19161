#include "platform/audio/Sample.h"

#include "platform/audio/Audio.h"
#include "platform/audio/SoundDecoder.h"

#include <AL/al.h>

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

std::atomic<std::uint64_t> gPlays{0};
std::atomic<std::int64_t> gSampleByteLimit{kDefaultSampleByteLimit};

// Decoding goes in blocks of this many frames, whatever length the header claims.
constexpr std::size_t kBlockFrames = 16384;

} // namespace

std::int64_t SetSampleByteLimit(std::int64_t bytes) {
    return gSampleByteLimit.exchange(std::max<std::int64_t>(bytes, 1));
}

std::int64_t SampleByteLimit() {
    return gSampleByteLimit.load();
}

std::unique_ptr<Sample> Sample::Load(SoundDecoder& decoder, std::uint32_t max, std::uint32_t flags,
                                     int& error) {
    const auto channels = static_cast<std::size_t>(decoder.Channels());
    // Mended: Samples that do not fit. A sound is held to SampleByteLimit() decoded: one whose
    // header tells of more is refused before any of it is decoded, one that decodes to more as
    // soon as it gets there (memory that runs out meanwhile is the library's to answer).
    const std::int64_t limit = SampleByteLimit() / static_cast<std::int64_t>(2 * channels);
    const bool known = decoder.Frames() != SoundDecoder::kUnknownLength;
    if (known && decoder.Frames() > limit) {
        error = BASS_ERROR_MEM;
        return nullptr;
    }
    // Room for what the header tells of; beyond it the room grows, but never past the limit.
    const auto most = static_cast<std::size_t>(limit) * channels;
    std::vector<std::int16_t> samples;
    if (known) samples.reserve(static_cast<std::size_t>(decoder.Frames()) * channels);
    std::vector<std::int16_t> block(kBlockFrames * channels);
    for (std::size_t n; (n = decoder.Read(block.data(), kBlockFrames)) > 0;) {
        const std::size_t size = samples.size() + n * channels;
        if (size > most) {
            error = BASS_ERROR_MEM;
            return nullptr;
        }
        if (size > samples.capacity())
            samples.reserve(std::min(most, std::max(size, 2 * samples.capacity())));
        samples.insert(samples.end(), block.begin(),
                       block.begin() + static_cast<std::ptrdiff_t>(n * channels));
    }
    // A sound that decodes to nothing is as good as a damaged one.
    if (samples.empty()) {
        error = BASS_ERROR_FILEFORM;
        return nullptr;
    }
    std::unique_ptr<Sample> sample(new Sample);
    sample->rate_ = static_cast<std::uint32_t>(decoder.Rate());
    sample->channels_ = decoder.Channels();
    sample->frames_ = static_cast<std::int64_t>(samples.size() / channels);
    sample->max_ = std::max<std::uint32_t>(max, 1);
    sample->flags_ = flags;
    alGetError();
    alGenBuffers(1, &sample->buffer_);
    if (alGetError() != AL_NO_ERROR) {
        error = BASS_ERROR_MEM;
        return nullptr;
    }
    alBufferData(sample->buffer_, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 samples.data(), static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)),
                 static_cast<ALsizei>(sample->rate_));
    if (alGetError() != AL_NO_ERROR) {
        error = BASS_ERROR_MEM; // the sample destructor frees the buffer
        return nullptr;
    }
    error = BASS_OK;
    return sample;
}

Sample::~Sample() {
    for (Voice& voice : voices_) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
    if (buffer_ != 0) alDeleteBuffers(1, &buffer_);
}

bool Sample::Busy(const Voice& voice) const {
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void Sample::Reset(Voice& voice, std::uint32_t handle) {
    alSourceStop(voice.source);
    alSourceRewind(voice.source);
    voice.handle = handle;
    voice.settings = ChannelSettings{};
    voice.settings.frequency = rate_;
    voice.settings.loop = (flags_ & BASS_SAMPLE_LOOP) != 0;
    voice.started = 0;
    Apply(voice);
}

// Chosen: Plays of a sample. An idle play is handed out again with its handle; a play that is
// stopped or taken over is gone, and its handle with it.
std::uint32_t Sample::GetChannel(bool onlyNew, std::uint32_t fresh, std::uint32_t& lost,
                                 int& error) {
    lost = 0;
    error = BASS_OK;
    if (!onlyNew) {
        for (Voice& voice : voices_)
            if (voice.handle != 0 && !Busy(voice)) {
                Reset(voice, voice.handle);
                return voice.handle;
            }
    }
    for (Voice& voice : voices_)
        if (voice.handle == 0) {
            Reset(voice, fresh);
            return fresh;
        }
    if (voices_.size() < max_) {
        Voice voice;
        alGetError();
        alGenSources(1, &voice.source);
        if (alGetError() == AL_NO_ERROR) {
            alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer_));
            voices_.push_back(voice);
            Reset(voices_.back(), fresh);
            return fresh;
        }
        // The mixer has no source left: the same as every play being busy.
    }
    // Every play that may be had exists: an idle one goes first, then the take-over.
    Voice* victim = nullptr;
    for (Voice& voice : voices_)
        if (!Busy(voice)) victim = &voice;
    if (victim == nullptr && (flags_ & BASS_SAMPLE_OVER_POS) != 0)
        for (Voice& voice : voices_)
            if (victim == nullptr || voice.started < victim->started) victim = &voice;
    if (victim == nullptr && (flags_ & BASS_SAMPLE_OVER_VOL) != 0)
        for (Voice& voice : voices_)
            if (victim == nullptr || voice.settings.volume < victim->settings.volume)
                victim = &voice;
    if (victim == nullptr) {
        error = BASS_ERROR_NOCHAN;
        return 0;
    }
    lost = victim->handle;
    Reset(*victim, fresh);
    return fresh;
}

std::vector<std::uint32_t> Sample::StopAll() {
    std::vector<std::uint32_t> ended;
    for (Voice& voice : voices_) {
        if (voice.handle != 0) ended.push_back(voice.handle);
        Stop(voice);
    }
    return ended;
}

Sample::Voice* Sample::Find(std::uint32_t handle) {
    for (Voice& voice : voices_)
        if (voice.handle == handle && handle != 0) return &voice;
    return nullptr;
}

bool Sample::Play(Voice& voice, bool restart, int& error) {
    ALint state = AL_INITIAL;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING && !restart) return true;
    // A paused play goes on where it stopped unless a restart is asked for; anything else
    // starts from the beginning.
    if (state != AL_PAUSED || restart) {
        alSourceRewind(voice.source);
        voice.started = ++gPlays;
    }
    alGetError();
    alSourcePlay(voice.source);
    if (alGetError() != AL_NO_ERROR) {
        error = BASS_ERROR_START;
        return false;
    }
    return true;
}

bool Sample::Pause(Voice& voice, int& error) {
    ALint state = AL_INITIAL;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        error = state == AL_PAUSED ? BASS_ERROR_ALREADY : BASS_ERROR_NOPLAY;
        return false;
    }
    alSourcePause(voice.source);
    return true;
}

void Sample::Stop(Voice& voice) {
    alSourceStop(voice.source);
    alSourceRewind(voice.source);
    voice.handle = 0;
}

std::uint32_t Sample::IsActive(const Voice& voice) const {
    ALint state = AL_INITIAL;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return BASS_ACTIVE_PLAYING;
    if (state == AL_PAUSED) return BASS_ACTIVE_PAUSED;
    return BASS_ACTIVE_STOPPED;
}

void Sample::Apply(const Voice& voice) const {
    ApplySettings(voice.source, voice.settings, rate_, channels_, voice.settings.loop);
}

std::uint64_t Sample::Position(const Voice& voice) const {
    ALint offset = 0;
    alGetSourcei(voice.source, AL_SAMPLE_OFFSET, &offset);
    return static_cast<std::uint64_t>(std::max(offset, 0)) * static_cast<std::uint64_t>(channels_) *
           2;
}

} // namespace platform
