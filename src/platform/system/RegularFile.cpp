#include "platform/system/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string NotAFile(mode_t mode) {
    return S_ISDIR(mode) ? std::strerror(EISDIR) : "it is not a regular file";
}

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

OpenedFile OpenRegularFile(const std::string& path) {
    OpenedFile opened;
    const auto failed = [&](int code) {
        opened.missing = code == ENOENT || code == ENOTDIR;
        opened.why = std::strerror(code);
        return std::move(opened);
    };
    // Mended: Pipes and devices among the files. A device is not even opened (opening one may do
    // something); a pipe put in its place after the look is opened without waiting and refused.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return failed(errno);
    if (!S_ISREG(status.st_mode)) {
        opened.why = NotAFile(status.st_mode);
        return opened;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return failed(errno);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        const int code = errno;
        ::close(fd);
        if (S_ISREG(status.st_mode)) return failed(code);
        opened.why = NotAFile(status.st_mode);
        return opened;
    }
    opened.file.reset(::fdopen(fd, "rb"));
    if (!opened.file) {
        const int code = errno;
        ::close(fd);
        return failed(code);
    }
    return opened;
}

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
