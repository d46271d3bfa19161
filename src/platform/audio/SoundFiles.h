// Whole sound files in and out, for the tools, the tests and the benchmarks: they make the
// sounds they play and read back what the output wrote. The game itself only plays.
// Covers: no call of the original (the tools' sound saving). Behind it: libsndfile.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct SoundData {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved, -1 .. 1
    std::size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// The kind of file comes from the name's extension: .wav (16-bit), .flac (16-bit), .ogg
// (Vorbis) or .mp3 (where the installed libsndfile writes it). Throws RuntimeError naming the
// file when the kind is unknown or the file cannot be written.
void WriteSoundFile(const std::string& path, const SoundData& sound);

// Throws RuntimeError naming the file when it cannot be read as a sound.
SoundData ReadSoundFile(const std::string& path);

} // namespace platform
