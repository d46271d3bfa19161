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

// Replaces the file's content: written to a temporary file beside it, then renamed over it, so
// an interrupted write never leaves a half-written file. Throws RuntimeError naming the file
// and the reason; the old file is then untouched.
void ReplaceFile(const std::string& path, const std::string& content);

// Why ReplaceFile could not even begin on path, or "" when it could: the system's reason for
// not making its temporary file beside it ("File name too long" for a name with no room for
// the temporary's ending, "Permission denied", ...). The trial file is removed at once.
std::string ReplaceProblem(const std::string& path);

} // namespace platform
