#include "platform/system/TextFile.h"

#include "platform/runtime/RuntimeError.h"
#include "platform/system/FileSystem.h"
#include "platform/system/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace platform {

std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
    const WholeFile whole = ReadWholeFile(path);
    if (whole.outcome == WholeFile::Outcome::Missing) return std::nullopt;
    if (whole.outcome != WholeFile::Outcome::Read)
        throw RuntimeError(kPlatformError, "Cannot read '" + path + "': " + whole.why);
    return SplitLines(whole.bytes);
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

namespace {

// Opens a new file of its own beside the path, for writing, with a name no other file has:
// another program's (or another copy of the game's) file of any name is never written over.
// Answers the descriptor and fills in the name; -1 with errno set when none could be made.
int CreateTemporaryBeside(const std::string& path, std::string& temporary) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 pick(seed());
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + ".new-";
        for (int i = 0; i < 8; ++i) temporary += kLetters[letter(pick)];
        const int fd = OpenForWriting(temporary, NewFile::Exclusive);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

std::string ReplaceProblem(const std::string& path) {
    std::string temporary;
    const int fd = CreateTemporaryBeside(path, temporary);
    if (fd < 0) return std::strerror(errno);
    CloseFile(fd);
    RemoveFile(temporary);
    return "";
}

void ReplaceFile(const std::string& path, const std::string& content) {
    // Mended: A temporary file of its own. The new content goes to a fresh file beside the
    // path (never a fixed name that another file may already have), removed on any failure.
    std::string temporary;
    const auto fail = [&](const std::string& what, int code) {
        if (!temporary.empty()) RemoveFile(temporary);
        throw RuntimeError(kPlatformError,
                           "Cannot write '" + path + "': " + what + ": " + std::strerror(code));
    };
    const int fd = CreateTemporaryBeside(path, temporary);
    if (fd < 0) {
        const int code = errno;
        temporary.clear(); // not ours: never remove a file we did not make
        fail("cannot create a file beside it", code);
    }
    // The data must be on the disk before the rename makes it the file.
    if (!WriteAll(fd, content) || !SyncToDisk(fd)) {
        const int code = errno;
        CloseFile(fd);
        fail("writing failed", code);
    }
    if (!CloseFile(fd)) fail("writing failed", errno);
    if (!RenameOver(temporary, path)) fail("cannot replace it", errno);
}

} // namespace platform
