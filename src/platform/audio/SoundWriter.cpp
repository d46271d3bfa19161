#include "platform/audio/SoundWriter.h"

#include "platform/runtime/RuntimeError.h"
#include "platform/system/TextFile.h"

#include <sndfile.h>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kMinRate = 8000, kMaxRate = 192000;

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
    throw RuntimeError(kPlatformError, "Cannot write '" + path + "': " + why);
}

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

void SaveWav(const std::vector<std::int16_t>& samples, int rate, const std::string& path) {
    if (rate < kMinRate || rate > kMaxRate)
        Fail(path, std::to_string(rate) + " Hz is no sample rate for a sound");
    // libsndfile goes back to the header at the end to fill in the lengths, so it writes into a
    // nameless scratch file first; the finished bytes then replace the file in one step.
    const std::unique_ptr<std::FILE, CloseFile> scratch(std::tmpfile());
    if (!scratch) Fail(path, "no scratch file for the sound");
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open_fd(::fileno(scratch.get()), SFM_WRITE, &info, SF_FALSE);
    if (file == nullptr) Fail(path, sf_strerror(nullptr));
    // Chosen: The same sound on every machine. Only float data gets a peak chunk, and it would
    // carry a time stamp: never one.
    sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    const auto frames = static_cast<sf_count_t>(samples.size());
    const bool whole = sf_writef_short(file, samples.data(), frames) == frames;
    if (sf_close(file) != 0 || !whole) Fail(path, "the sound could not be encoded");
    std::string bytes;
    const int fd = ::fileno(scratch.get());
    char block[65536];
    ssize_t n = 0;
    while ((n = ::pread(fd, block, sizeof block, static_cast<off_t>(bytes.size()))) > 0)
        bytes.append(block, static_cast<std::size_t>(n));
    if (n < 0) Fail(path, "the scratch file cannot be read");
    ReplaceFile(path, bytes);
}

} // namespace platform
