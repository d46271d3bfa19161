/*
 * Passes names to the POSIX calls byte for byte, and leaves the reason for a failure in the errno
 * they set.
 */
#include "platform/system/FileSystem.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

const char* const kPathSeparators = "/";

std::filesystem::path FilePath(const std::string& name) {
    return std::filesystem::path(name);
}

std::string PathText(const std::filesystem::path& path) {
    return path.string();
}

int OpenForWriting(const std::string& path, NewFile how) {
    // O_EXCL with O_CREAT also refuses a link of that name, wherever it points.
    if (how == NewFile::Exclusive)
        return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // The user's mask is taken off 0666, so a mask of 022 makes the file 0644; a file already
    // there keeps its mode.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

bool WriteAll(int descriptor, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // One call may take only part: if 4 of 10 bytes go, the next starts at byte 4 with 6 left.
        const ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            // A signal broke in before any byte was written, so the same piece is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncToDisk(int descriptor) {
    return ::fsync(descriptor) == 0;
}

bool CloseFile(int descriptor) {
    return ::close(descriptor) == 0;
}

// Both names must be on the same file system, or rename fails with EXDEV.
bool RenameOver(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void RemoveFile(const std::string& path) {
    ::unlink(path.c_str());
}

} // namespace platform
