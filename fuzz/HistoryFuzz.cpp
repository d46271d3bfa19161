// History.ini is outside input: any bytes must read without a crash, and every line must be
// kept exactly when it has one comma with something on both sides of it.
#include "platform/system/TextFile.h"
#include "shell/modMain.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    for (const std::string& line : platform::SplitLines(content)) {
        Check(line.find('\r') == std::string::npos && line.find('\n') == std::string::npos);
        game::HistoryRecord record;
        const bool kept = game::ParseHistoryLine(line, record);
        const auto commas = std::count(line.begin(), line.end(), ',');
        const auto comma = line.find(',');
        const bool wellFormed = commas == 1 &&
                                !TrimSpaces(std::string_view(line).substr(0, comma)).empty() &&
                                !TrimSpaces(std::string_view(line).substr(comma + 1)).empty();
        Check(kept == wellFormed);
        if (kept) Check(record.name == TrimSpaces(std::string_view(line).substr(0, comma)));
    }
    return 0;
}
