#include "platform/system/RegularFile.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Appends what is left of file to out, stopping once more than limit bytes are in out; false
// (with errno set) when reading failed.
bool ReadUpTo(std::FILE* file, std::string& out, std::size_t limit) {
    char block[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        out.append(block, got);
        if (out.size() > limit) return true;
    }
    return std::ferror(file) == 0;
}

} // namespace

WholeFile ReadWholeFile(const std::string& path, std::size_t limit) {
    using Outcome = WholeFile::Outcome;
    WholeFile whole;
    const OpenedFile opened = OpenRegularFile(path);
    if (!opened.file) {
        whole.outcome = opened.missing ? Outcome::Missing : Outcome::NotOpened;
        whole.why = opened.why;
        return whole;
    }
    const bool read = ReadUpTo(opened.file.get(), whole.bytes, limit);
    const int code = errno;
    if (whole.bytes.size() > limit) {
        whole.outcome = Outcome::TooLarge;
        whole.bytes = std::string();
    } else if (!read) {
        whole.outcome = Outcome::NotRead;
        whole.why = std::strerror(code);
        whole.bytes = std::string();
    } else {
        whole.outcome = Outcome::Read;
    }
    return whole;
}

} // namespace platform
