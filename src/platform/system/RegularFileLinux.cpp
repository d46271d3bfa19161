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

} // namespace platform
