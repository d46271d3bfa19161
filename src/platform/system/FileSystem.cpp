/*
 * Wraps the descriptor from OpenForWriting in a stdio stream, whose fclose then closes both.
 */
#include "platform/system/FileSystem.h"

#include <cerrno>
#include <cstdio>

namespace platform {

std::FILE* OpenFileForWriting(const std::string& path, NewFile how) {
    const int descriptor = OpenForWriting(path, how);
    if (descriptor < 0) return nullptr;
    std::FILE* file = ::fdopen(descriptor, "wb");
    if (file == nullptr) {
        // Closing may change errno, so the reason fdopen failed is kept across it.
        const int code = errno;
        CloseFile(descriptor);
        errno = code;
    }
    return file;
}

} // namespace platform
