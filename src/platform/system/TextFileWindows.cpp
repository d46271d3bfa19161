#include "platform/system/TextFile.h"

#include "platform/runtime/Cp1252.h"

namespace platform {

// Chosen: History.ini's names on Windows. The original wrote them in Windows-1252; they are read
// so and written back so, and a name with a character outside the code page in UTF-8, as on
// Linux.
std::optional<std::vector<std::string>> ReadAnsiLines(const std::string& path) {
    auto lines = ReadLines(path);
    if (lines)
        for (std::string& line : *lines) line = AnsiLineToUtf8(line);
    return lines;
}

void ReplaceAnsiFile(const std::string& path, const std::string& content) {
    std::string ansi;
    ansi.reserve(content.size());
    for (std::size_t start = 0; start < content.size();) {
        std::size_t end = content.find('\n', start);
        end = end == std::string::npos ? content.size() : end + 1;
        ansi += Utf8LineToAnsi(std::string_view(content).substr(start, end - start));
        start = end;
    }
    ReplaceFile(path, ansi);
}

} // namespace platform
