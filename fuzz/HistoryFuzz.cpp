// History.ini is outside input: any bytes must read without a crash, and every line must be
// kept exactly when it has one comma with something on both sides of it. Read into a roster of
// a few monsters and saved, the file must keep every monster's count and every other monster's
// line as it was, and read back the same.
#include "platform/system/TextFile.h"
#include "shell/Roster.h"
#include "shell/modMain.h"
#include "world/GameHooks.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// Three monsters, whatever the input; History.ini from a file of the fuzzer's own.
class FewMonsters : public game::GameHooks {
public:
    FewMonsters()
        : history_((std::filesystem::temp_directory_path() /
                    ("history-fuzz-" + std::to_string(::getpid()) + ".ini"))
                       .string()) {}
    ~FewMonsters() override { std::remove(history_.c_str()); }
    void Write(std::string_view content) const {
        std::ofstream(history_, std::ios::binary | std::ios::trunc)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    std::string HistoryReadPath() override { return history_; }
    std::string HistoryWritePath() override { return history_; }
    std::vector<std::string> MonsterFiles() override {
        return {"/m/01 Ogre 0.gif", "/m/b.gif", "/m/Ray 40.png"};
    }

private:
    std::string history_;
};

std::vector<std::int32_t> Counts() {
    std::vector<std::int32_t> counts;
    for (std::size_t e = 1; e < game::gRoster.size(); ++e) counts.push_back(game::gRoster[e].count);
    return counts;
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

    static FewMonsters hooks;
    game::InstallHooks(&hooks);
    hooks.Write(content);
    game::LoadRoster();
    const std::vector<std::int32_t> counts = Counts();
    const std::string saved = game::RosterText();
    // The lines of monsters not in the roster come back as they were, in their order, behind the
    // monsters' own lines.
    std::vector<std::string> absent;
    for (const std::string& line : platform::SplitLines(content)) {
        game::HistoryRecord record;
        if (!game::ParseHistoryLine(line, record)) continue;
        std::string name = record.name;
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name != "01 ogre 0.gif" && name != "b.gif" && name != "ray 40.png")
            absent.push_back(line);
    }
    const std::vector<std::string> savedLines = platform::SplitLines(saved);
    Check(savedLines.size() == 3 + absent.size());
    Check(std::equal(absent.begin(), absent.end(), savedLines.begin() + 3));
    // Saved and read again, nothing changes.
    hooks.Write(saved);
    game::LoadRoster();
    Check(Counts() == counts);
    Check(game::RosterText() == saved);
    game::InstallHooks(nullptr);
    return 0;
}
