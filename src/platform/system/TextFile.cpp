#include "platform/system/TextFile.h"

#include "platform/runtime/RuntimeError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw RuntimeError(kPlatformError, "Cannot read '" + path + "': " + std::strerror(errno));
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return SplitLines(content);
}

std::vector<std::string> SplitLines(std::string_view content) {
    std::vector<std::string> lines;
    std::string line;
    bool pending = false;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            pending = false;
            if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
        } else {
            line += c;
            pending = true;
        }
    }
    if (pending) lines.push_back(line);
    return lines;
}

void ReplaceFile(const std::string& path, const std::string& content) {
    const std::string temporary = path + ".new";
    const auto fail = [&](const std::string& what, int code) {
        std::remove(temporary.c_str());
        throw RuntimeError(kPlatformError,
                           "Cannot write '" + path + "': " + what + ": " + std::strerror(code));
    };
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail("cannot create " + temporary, errno);
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int code = errno;
            ::close(fd);
            fail("writing failed", code);
        }
        written += static_cast<std::size_t>(n);
    }
    // The data must be on the disk before the rename makes it the file.
    if (::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        fail("writing failed", code);
    }
    if (::close(fd) != 0) fail("writing failed", errno);
    if (std::rename(temporary.c_str(), path.c_str()) != 0) fail("cannot replace it", errno);
}

} // namespace platform
