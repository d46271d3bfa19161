// Reading and writing the game's small text files.
// Covers: Open, Line Input and Print for the game's text files. Behind them: stdio, and the
// file system's writing, syncing and renaming for the safe save.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The lines of a text file, split at CR LF, LF or a lone CR; nothing when the file does not
// exist. A file that exists but cannot be read, or is no regular file (a pipe, a device, a
// folder), throws RuntimeError naming it, and a pipe is never waited on.
std::optional<std::vector<std::string>> ReadLines(const std::string& path);

// The lines of a text, split the same way.
std::vector<std::string> SplitLines(std::string_view content);

// The lines of one of the game's own text files (History.ini) as Line Input reads them, or
// nothing when the file does not exist. On Windows the original wrote it in the ANSI code page
// (Windows-1252), which becomes UTF-8 here line by line (a line in UTF-8 stays as it is); on
// Linux the bytes are the file names' own and pass unchanged.
std::optional<std::vector<std::string>> ReadAnsiLines(const std::string& path);
// Replaces such a file's content as Print writes it: on Windows each line in the ANSI code page
// where every character of it is there (as the original reads it), else in UTF-8; unchanged on
// Linux. Fails as ReplaceFile does.
void ReplaceAnsiFile(const std::string& path, const std::string& content);

// Replaces the file's content: written to a temporary file beside it, then renamed over it, so
// an interrupted write never leaves a half-written file. Throws RuntimeError naming the file
// and the reason; the old file is then untouched.
void ReplaceFile(const std::string& path, const std::string& content);

// Why ReplaceFile could not even begin on path, or "" when it could: the system's reason for
// not making its temporary file beside it ("File name too long" for a name with no room for
// the temporary's ending, "Permission denied", ...). The trial file is removed at once.
std::string ReplaceProblem(const std::string& path);

} // namespace platform
