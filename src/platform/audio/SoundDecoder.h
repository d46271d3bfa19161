// Decodes a sound file or a sound held in memory into 16-bit samples, block by block: WAV,
// FLAC, Ogg Vorbis, and MP3 where the installed libsndfile reads it.
// Covers: the decoding inside the audio library's stream and sample calls. Behind it:
// libsndfile (SoundDecoder.cpp).
#pragma once

#include "platform/system/RegularFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sf_private_tag;

namespace platform {

class SoundDecoder {
public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    // Both answer null and set `error` to the library's code when the sound cannot be had:
    // BASS_ERROR_FILEOPEN for a file that is missing or not a plain file, BASS_ERROR_FILEFORM
    // for a format that is unknown, damaged, or of more than two channels.
    static std::unique_ptr<SoundDecoder> OpenFile(const std::string& path, int& error);
    static std::unique_ptr<SoundDecoder> OpenMemory(Bytes bytes, int& error);

    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    int Rate() const { return rate_; }
    int Channels() const { return channels_; }
    // The length in frames (one sample for every channel), as the file's header gives it;
    // kUnknownLength where the header does not tell (a FLAC file written as it was recorded).
    std::int64_t Frames() const { return frames_; }
    static constexpr std::int64_t kUnknownLength = INT64_MAX;

    // Reads up to `frames` frames into `out` (frames × Channels() samples); answers how many it
    // read: fewer at the end, 0 past it or where the rest of the file is damaged.
    std::size_t Read(std::int16_t* out, std::size_t frames);
    // Moves to a frame, for a restart or a loop; false where the format cannot go there.
    bool Seek(std::int64_t frame);

private:
    struct MemoryFile;
    SoundDecoder() = default;
    static std::unique_ptr<SoundDecoder> Finish(std::unique_ptr<SoundDecoder> decoder,
                                                sf_private_tag* file, int rate, int channels,
                                                std::int64_t frames, int& error);

    sf_private_tag* file_ = nullptr;
    std::unique_ptr<MemoryFile> memory_;
    FilePtr opened_; // the file a file's decoder reads, closed after the decoder
    int rate_ = 0;
    int channels_ = 0;
    std::int64_t frames_ = 0;
};

} // namespace platform
