/*
 * Encodes one-channel samples as a WAV wholly in memory, then puts the finished bytes in the
 * file's place. libsndfile works on a growing byte string through the virtual file calls, which
 * share one position. The target is touched only after the sound was written whole and closed
 * without error, so an earlier failure leaves it alone.
 */
#include "platform/audio/SoundWriter.h"

#include "platform/runtime/RuntimeError.h"
#include "platform/system/TextFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr int kMinRate = 8000, kMaxRate = 192000;

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
    throw RuntimeError(kPlatformError, "Cannot write '" + path + "': " + why);
}

// The file libsndfile writes, kept in memory: it goes back to the header at the end to fill in
// the lengths, and the finished bytes then replace the file in one step.
struct MemorySink {
    std::string bytes;
    sf_count_t at = 0;

    static sf_count_t Length(void* self) {
        return static_cast<sf_count_t>(static_cast<MemorySink*>(self)->bytes.size());
    }
    static sf_count_t Seek(sf_count_t offset, int whence, void* self) {
        auto& sink = *static_cast<MemorySink*>(self);
        const sf_count_t base = whence == SEEK_SET   ? 0
                                : whence == SEEK_CUR ? sink.at
                                                     : static_cast<sf_count_t>(sink.bytes.size());
        // A refused seek leaves the position where it was. One past the end is allowed: the next
        // write grows the string, and resize fills the gap with zeros.
        if (base + offset < 0) return -1;
        sink.at = base + offset;
        return sink.at;
    }
    static sf_count_t Read(void* out, sf_count_t count, void* self) {
        auto& sink = *static_cast<MemorySink*>(self);
        const sf_count_t size = static_cast<sf_count_t>(sink.bytes.size());
        // A position past the end makes the difference negative, and the clamp turns that into 0
        // bytes. With 100 bytes held and the position at 90, a call for 20 gets 10.
        const sf_count_t n = std::clamp<sf_count_t>(size - sink.at, 0, count);
        if (n > 0) std::memcpy(out, sink.bytes.data() + sink.at, static_cast<std::size_t>(n));
        sink.at += n;
        return n;
    }
    static sf_count_t Write(const void* data, sf_count_t count, void* self) {
        auto& sink = *static_cast<MemorySink*>(self);
        const auto end = static_cast<std::size_t>(sink.at + count);
        // Grows only when the write passes the end, so going back to the header overwrites it in
        // place: 4 bytes written at 40 in a string of 1000 leave its length at 1000.
        if (sink.bytes.size() < end) sink.bytes.resize(end);
        std::memcpy(sink.bytes.data() + sink.at, data, static_cast<std::size_t>(count));
        sink.at += count;
        return count;
    }
    static sf_count_t Tell(void* self) { return static_cast<MemorySink*>(self)->at; }
};

} // namespace

void SaveWav(const std::vector<std::int16_t>& samples, int rate, const std::string& path) {
    if (rate < kMinRate || rate > kMaxRate)
        Fail(path, std::to_string(rate) + " Hz is no sample rate for a sound");
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // Declared outside the encoder's handle because libsndfile keeps calling into it until
    // sf_close returns.
    MemorySink sink;
    SF_VIRTUAL_IO io{&MemorySink::Length, &MemorySink::Seek, &MemorySink::Read, &MemorySink::Write,
                     &MemorySink::Tell};
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
    if (file == nullptr) Fail(path, sf_strerror(nullptr));
    // Chosen: The same sound on every machine. Only float data gets a peak chunk, and it would
    // carry a time stamp: never one.
    sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    const auto frames = static_cast<sf_count_t>(samples.size());
    // With one channel a frame is one sample, so the vector's size is the frame count. The outcome
    // is kept for later, since throwing here would leave the handle open.
    const bool whole = sf_writef_short(file, samples.data(), frames) == frames;
    // The close stands first in the condition, so it runs even after a short write. It also
    // completes the header, so the bytes are not ready before it.
    if (sf_close(file) != 0 || !whole) Fail(path, "the sound could not be encoded");
    ReplaceFile(path, sink.bytes);
}

} // namespace platform
