/*
 * Moves whole sounds between files and interleaved floats in memory through libsndfile. Writing
 * picks the format from the file name, hands the samples over block by block, and counts the sound
 * as written only when every frame went out and the close succeeded. Reading leaves the format to
 * libsndfile and appends blocks until none comes.
 */
#include "platform/audio/SoundFiles.h"

#include "platform/runtime/RuntimeError.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

int FormatFor(const std::string& path) {
    // Without a dot find_last_of gives npos, the largest value, so min falls back to the path's
    // length and substr returns an empty string instead of throwing. "Take.WAV" gives ".WAV",
    // lowered below to ".wav".
    std::string extension = path.substr(std::min(path.size(), path.find_last_of('.')));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".wav") return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (extension == ".flac") return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    if (extension == ".ogg") return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    if (extension == ".mp3") return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    return 0;
}

} // namespace

void WriteSoundFile(const std::string& path, const SoundData& sound) {
    SF_INFO info{};
    info.samplerate = sound.rate;
    info.channels = sound.channels;
    info.format = FormatFor(path);
    // Checked before sf_open, which would empty a file already there. The format check also turns
    // down a channel count of 0, the default in SoundData.
    if (info.format == 0 || sf_format_check(&info) == SF_FALSE)
        throw RuntimeError(kPlatformError, "Cannot write a sound of this kind: " + path);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        throw RuntimeError(kPlatformError, "Cannot write " + path + ": " + sf_strerror(nullptr));
    // In blocks: the Vorbis encoder takes a whole write on the stack at once.
    constexpr sf_count_t kBlock = 4096;
    const auto frames = static_cast<sf_count_t>(sound.Frames());
    sf_count_t written = 0;
    while (written < frames) {
        const sf_count_t n = std::min(kBlock, frames - written);
        // Leaves the loop instead of throwing, so that the file is still closed; the count left
        // short raises the error afterwards.
        if (sf_writef_float(file, sound.samples.data() + written * sound.channels, n) != n) break;
        written += n;
    }
    const int closed = sf_close(file);
    if (written != frames || closed != 0)
        throw RuntimeError(kPlatformError, "Cannot write " + path);
}

SoundData ReadSoundFile(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        throw RuntimeError(kPlatformError, "Cannot read " + path + ": " + sf_strerror(nullptr));
    SoundData sound;
    sound.rate = info.samplerate;
    sound.channels = info.channels;
    std::vector<float> block(4096 * static_cast<std::size_t>(std::max(info.channels, 1)));
    for (;;) {
        const sf_count_t n = sf_readf_float(file, block.data(), 4096);
        if (n <= 0) break;
        // n counts frames, not floats: a last block of 1000 stereo frames adds 2000 floats, and
        // the stale rest of the block stays out.
        sound.samples.insert(sound.samples.end(), block.begin(), block.begin() + n * info.channels);
    }
    sf_close(file);
    return sound;
}

} // namespace platform
