#include "platform/system/TextFile.h"

namespace platform {

// Chosen: History.ini's names on Linux. They are the file names' own bytes, written and read as
// they are.
std::optional<std::vector<std::string>> ReadAnsiLines(const std::string& path) {
    return ReadLines(path);
}

void ReplaceAnsiFile(const std::string& path, const std::string& content) {
    ReplaceFile(path, content);
}

} // namespace platform
