#include "shell/Roster.h"

#include "data/Val.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/runtime/PrintableText.h"
#include "platform/runtime/Rounding.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/system/Clock.h"
#include "platform/system/FolderListing.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/TextFile.h"
#include "platform/window/MessageBox.h"
#include "shell/frmMain.h"
#include "world/GameHooks.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <limits>
#include <set>
#include <unordered_map>

namespace game {

namespace {

// The History.ini lines of monsters not in the folder now, as they were read.
std::vector<std::string> gAbsentLines;

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool HasControlCharacter(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 32 || byte == 127;
    });
}

} // namespace

bool IsMonsterFileName(const std::string& pName) {
    return platform::HasPictureExtension(pName) && !HasControlCharacter(pName);
}

bool ParseHistoryLine(const std::string& line, HistoryRecord& record) {
    // Kept: A monster file whose name contains a comma cannot be recorded: its line has two
    // commas and is dropped here, so it stays undefeated. The file's format stays as it was.
    const auto comma = line.find(',');
    if (comma == std::string::npos || line.find(',', comma + 1) != std::string::npos) return false;
    const std::string_view name = Trim(std::string_view(line).substr(0, comma));
    const std::string_view count = Trim(std::string_view(line).substr(comma + 1));
    if (name.empty() || count.empty()) return false;
    record.name = std::string(name);
    record.count = platform::RoundEven(Val(count));
    return true;
}

std::int32_t RosterCount() {
    return static_cast<std::int32_t>(gRoster.size()) - 1;
}

void LoadRoster() {
    std::vector<std::string> lines;
    std::vector<HistoryRecord> records;
    std::vector<std::size_t> recordLine; // the line each record came from
    // Chosen: A missing `History.ini` is a first run: every monster is undefeated.
    // Added: The progress home. The hooks say where History.ini is read from.
    if (auto read = platform::ReadAnsiLines(Hooks().HistoryReadPath())) lines = std::move(*read);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        HistoryRecord record;
        if (!ParseHistoryLine(lines[l], record)) continue;
        records.push_back(std::move(record));
        recordLine.push_back(l);
    }
    // Chosen: A missing or empty `Monsters` folder gives an empty roster; the game then shows
    // its read-me.
    gRoster.assign(1, RosterEntry{});
    // Added: The installed layout. The hooks say which files the roster is made of.
    for (const std::string& path : Hooks().MonsterFiles()) {
        const std::string name = platform::BareName(path);
        // Mended: Files in Monsters that are not pictures. A stray "notes.txt" or the
        // "Thumbs.db" Windows leaves behind would stop the game when its turn came, every run.
        if (!platform::HasPictureExtension(name)) continue;
        // Mended: Monster file names with control characters. A line feed in a name (Linux
        // allows one) split its History.ini line and rewrote another monster's count: such a
        // file is left out as a stray one, and said once on standard error.
        if (HasControlCharacter(name)) {
            static std::set<std::string> said;
            if (said.insert(path).second)
                std::fprintf(stderr,
                             "Left out of the monsters: '%s': a monster's file name may not hold "
                             "a control character\n",
                             platform::PrintableText(path).c_str());
            continue;
        }
        gRoster.push_back({name, 0, path});
    }
    // Matched by name, ignoring case and edge spaces; the last line for a monster counts.
    std::unordered_map<std::string, std::vector<std::size_t>> entriesNamed;
    for (std::size_t e = 1; e < gRoster.size(); ++e)
        entriesNamed[Lower(Trim(gRoster[e].name))].push_back(e);
    gAbsentLines.clear();
    for (std::size_t r = 0; r < records.size(); ++r) {
        const auto found = entriesNamed.find(Lower(Trim(records[r].name)));
        if (found == entriesNamed.end()) {
            gAbsentLines.push_back(lines[recordLine[r]]);
            continue;
        }
        for (const std::size_t e : found->second) gRoster[e].count = records[r].count;
    }
    gMonstersLeft = 0;
    for (std::size_t e = 1; e < gRoster.size(); ++e)
        if (gRoster[e].count == 0) ++gMonstersLeft;
    gNameShownUntil = platform::Now() - std::chrono::hours(24);
}

// Chosen: Line ends. `History.ini` is written with CR LF; reading takes LF or CR alone as well.
std::string RosterText() {
    std::string content;
    for (std::size_t e = 1; e < gRoster.size(); ++e)
        content += gRoster[e].name + "," + std::to_string(gRoster[e].count) + "\r\n";
    // Mended: Progress of monsters moved away. Their lines stay, after the present monsters and
    // as they were, so that a monster taken out of the folder for a while keeps its count.
    for (const std::string& line : gAbsentLines) content += line + "\r\n";
    return content;
}

std::optional<platform::RuntimeError> TrySaveRoster() {
    // Mended: An empty roster leaves `History.ini` alone. A Monsters folder renamed, unmounted
    // or mistyped must not turn every record into an empty file.
    // Added: Demos. A demo being played saves nothing.
    if (RosterCount() == 0 || !Hooks().SavesProgress()) return std::nullopt;
    // Added: The progress home. The hooks say where History.ini is written, and make its folder.
    const std::string path = Hooks().HistoryWritePath();
    try {
        // The folder the hooks keep it in may have to be made, and fail with its own cause.
        Hooks().BeforeHistoryWrite();
        // Chosen: Saving `History.ini` replaces it whole or not at all: on failure the old
        // progress stays as it was.
        platform::ReplaceAnsiFile(path, RosterText());
    } catch (const platform::RuntimeError& error) {
        // Chosen: The unsaved-progress message. It says what was lost, why, and where the game
        // keeps its progress, so that a player whose game folder is not theirs to write knows
        // what to do; the hooks, which chose where it was written, say what that is.
        return platform::RuntimeError(
            error.Number(), "Your progress could not be saved.\n" + error.Text() +
                                "\nThe game keeps History.ini in its own folder, " +
                                platform::ProgramFolder() + Hooks().UnsavedProgressAdvice(path));
    }
    return std::nullopt;
}

void SaveRoster() {
    if (const auto error = TrySaveRoster()) platform::MessageBoxOk(error->Text());
}

std::string MonsterPath(const std::string& pName) {
    for (std::size_t e = 1; e < gRoster.size(); ++e)
        if (gRoster[e].count == 0 && gRoster[e].name == pName) return gRoster[e].path;
    return {}; // not a name NextMonster gave: the loader's error names the empty path
}

std::string NextMonster() {
    std::string result;
    for (std::size_t e = 1; e < gRoster.size(); ++e) {
        if (gRoster[e].count == 0) {
            result = gRoster[e].name;
            break;
        }
    }
    gNameShownUntil = platform::Now() + std::chrono::seconds(5);
    return result;
}

void MonsterDefeated(const std::string& pName) {
    const std::string wanted = Lower(pName);
    for (std::size_t e = 1; e < gRoster.size(); ++e) {
        if (wanted != Lower(Trim(gRoster[e].name))) continue;
        // Chosen: Counts saturate: one read as the largest number must not wrap to a negative one.
        if (gRoster[e].count < std::numeric_limits<std::int32_t>::max()) ++gRoster[e].count;
        gMonstersLeft = gMonstersLeft - 1;
        if (gMonstersLeft == 0)
            FrmMain().TextChange(
                platform::JoinPath(platform::ProgramFolder(), "images/Text_Success.gif"), 10000);
        return;
    }
}

} // namespace game
