#include "platform/audio/SoundDecoder.h"

#include "platform/audio/Audio.h"
#include "platform/system/RegularFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Rates beyond this are no sound a device plays; a header that claims one is damaged.
constexpr int kMaxRate = 384000;

} // namespace

// A sound in memory, read by libsndfile through its virtual file calls.
struct SoundDecoder::MemoryFile {
    Bytes bytes;
    sf_count_t at = 0;

    sf_count_t Size() const { return static_cast<sf_count_t>(bytes->size()); }

    static sf_count_t Length(void* self) { return static_cast<MemoryFile*>(self)->Size(); }
    static sf_count_t Tell(void* self) { return static_cast<MemoryFile*>(self)->at; }
    static sf_count_t Seek(sf_count_t offset, int whence, void* self) {
        auto& file = *static_cast<MemoryFile*>(self);
        sf_count_t base = 0;
        if (whence == SEEK_CUR) base = file.at;
        if (whence == SEEK_END) base = file.Size();
        const sf_count_t to = base + offset;
        if (to < 0 || to > file.Size()) return -1;
        file.at = to;
        return to;
    }
    static sf_count_t Read(void* out, sf_count_t count, void* self) {
        auto& file = *static_cast<MemoryFile*>(self);
        const sf_count_t n = std::clamp<sf_count_t>(file.Size() - file.at, 0, count);
        if (n > 0) std::memcpy(out, file.bytes->data() + file.at, static_cast<std::size_t>(n));
        file.at += n;
        return n;
    }
    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
};

std::unique_ptr<SoundDecoder> SoundDecoder::OpenFile(const std::string& path, int& error) {
    // Mended: Pipes and devices. Opening a FIFO waits for a writer, and a device may wait for
    // anything: only a regular file is opened, and without waiting, in case the name was
    // swapped for something else between the look and the opening.
    OpenedFile opened = OpenRegularFile(path);
    if (!opened.file) {
        error = BASS_ERROR_FILEOPEN;
        return nullptr;
    }
    std::unique_ptr<SoundDecoder> decoder(new SoundDecoder);
    const int fd = ::fileno(opened.file.get());
    decoder->opened_ = std::move(opened.file);
    SF_INFO info{};
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    return Finish(std::move(decoder), file, info.samplerate, info.channels, info.frames, error);
}

std::unique_ptr<SoundDecoder> SoundDecoder::OpenMemory(Bytes bytes, int& error) {
    if (!bytes) bytes = std::make_shared<const std::vector<std::uint8_t>>();
    std::unique_ptr<SoundDecoder> decoder(new SoundDecoder);
    decoder->memory_ = std::make_unique<MemoryFile>();
    decoder->memory_->bytes = std::move(bytes);
    SF_VIRTUAL_IO io{&MemoryFile::Length, &MemoryFile::Seek, &MemoryFile::Read, &MemoryFile::Write,
                     &MemoryFile::Tell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, decoder->memory_.get());
    return Finish(std::move(decoder), file, info.samplerate, info.channels, info.frames, error);
}

std::unique_ptr<SoundDecoder> SoundDecoder::Finish(std::unique_ptr<SoundDecoder> decoder,
                                                   SNDFILE* file, int rate, int channels,
                                                   std::int64_t frames, int& error) {
    decoder->file_ = file;
    // Chosen: More than two channels. Such sounds are refused with the format error: OpenAL
    // places mono and stereo sounds only.
    if (file == nullptr || rate <= 0 || rate > kMaxRate || channels < 1 || channels > 2 ||
        frames < 0) {
        error = BASS_ERROR_FILEFORM;
        return nullptr;
    }
    // Decoded floats beyond full scale are held at full scale instead of wrapping round.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    decoder->rate_ = rate;
    decoder->channels_ = channels;
    decoder->frames_ = frames;
    error = BASS_OK;
    return decoder;
}

SoundDecoder::~SoundDecoder() {
    if (file_ != nullptr) sf_close(file_);
}

std::size_t SoundDecoder::Read(std::int16_t* out, std::size_t frames) {
    const sf_count_t n = sf_readf_short(file_, out, static_cast<sf_count_t>(frames));
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

bool SoundDecoder::Seek(std::int64_t frame) {
    return sf_seek(file_, frame, SEEK_SET) == frame;
}

} // namespace platform
