// Opening the files that players, shared monsters and shared settings bring, for reading, without
// waiting on a name that is no file at all.
// Covers: the reading side of Open for the game's files and the tools' inputs. Behind it: POSIX
// stat, open without waiting, fstat and fdopen on Linux; the wide-character stat and open on
// Windows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

struct OpenedFile {
    FilePtr file;         // open for reading in binary, or empty
    bool missing = false; // empty because nothing of that name exists
    std::string why;      // when empty: the reason, for a message that names the file
};

// Opens path for reading when it is a regular file, or a link to one. A FIFO would wait for a
// writer for ever and a device for anything, so a name that is neither a file nor missing is
// refused with "it is not a regular file" ("Is a directory" for a folder) and never waited on,
// even when the name is swapped for a pipe between the look and the opening.
OpenedFile OpenRegularFile(const std::string& path);

// A whole file read at once, or why it was not, for a message that names the file.
struct WholeFile {
    enum class Outcome : std::uint8_t {
        Read,      // bytes holds the whole file
        Missing,   // nothing of that name exists (why says so)
        NotOpened, // no regular file, or it could not be opened (why says why)
        TooLarge,  // more than the limit
        NotRead,   // opened, but reading failed (why says why)
    };
    Outcome outcome = Outcome::NotOpened;
    std::string bytes;
    std::string why;
};

// Reads the file at path whole, opened as OpenRegularFile opens it (a pipe or device is refused,
// never waited on). More than limit bytes is refused as soon as they have been read, without
// reading on.
WholeFile ReadWholeFile(const std::string& path, std::size_t limit = SIZE_MAX);

} // namespace platform
