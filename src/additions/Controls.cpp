#include "additions/Controls.h"

#include "additions/Quoting.h"
#include "data/modXML.h"
#include "platform/runtime/PrintableText.h"
#include "platform/system/TextFile.h"
#include "platform/window/KeyboardState.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

namespace additions {

namespace vk = platform::vk;

const std::vector<ControlAction>& ControlActions() {
    // The game reads both Space and C for a jump: a key moved away from Jump must press neither.
    static const std::vector<ControlAction> actions = {
        {"Left", {vk::Left}, {"Left"}},
        {"Right", {vk::Right}, {"Right"}},
        {"Up", {vk::Up}, {"Up"}},
        {"Down", {vk::Down}, {"Down"}},
        {"Jump", {vk::Space, 'C'}, {"Space", "C"}},
        {"Cling", {'X'}, {"X"}},
        {"Sword", {'Z'}, {"Z"}},
        {"Shortcut", {'F'}, {"F"}},
        {"Quit", {vk::Escape}, {"Escape"}},
        {"Retry", {vk::Return}, {"Return", "Keypad Enter"}},
        {"Screenshot", {vk::F12}, {"F12"}},
        {"Mute", {'M'}, {"M"}},
    };
    return actions;
}

namespace {

// Past this many faulty lines the rest are counted, not listed: a wrong file is not a screenful
// of messages.
constexpr std::size_t kMaxProblems = 1000;
// A line's unknown keys are cut after this many names.
constexpr std::size_t kMaxUnknown = 5;

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A name read from the file, in double quotes, cut short between characters and with control
// characters written as %XX, so that a stray byte of the file cannot drive the terminal.
std::string Quoted(std::string_view name) {
    // Mended: Eight-bit controls in Controls.ini's messages. A lone byte 0x9B starts a control
    // sequence on some terminals as ESC [ does: every such byte is written out too.
    return additions::Quoted(name, QuoteCut::AtCharacter, platform::PrintableText);
}

// One line that names an action with keys SDL knows: its keys, and how each was written.
struct ActionLine {
    std::size_t number = 0; // 0: the action has no such line and keeps its default keys
    std::vector<std::int32_t> keys;
    std::vector<std::string> names;
};

class ControlsReader {
public:
    ControlsReader(const std::string& fileName,
                   const std::function<std::int32_t(std::string_view)>& keyFromName)
        : fileName_(fileName), keyFromName_(keyFromName), actions_(ControlActions()),
          firstLine_(actions_.size(), 0), lines_(actions_.size()) {
        for (const ControlAction& action : actions_) {
            std::vector<std::int32_t> keys;
            for (const char* name : action.defaultKeys)
                if (const std::int32_t key = keyFromName_(name);
                    key != 0 && std::find(keys.begin(), keys.end(), key) == keys.end())
                    keys.push_back(key);
            defaults_.push_back(std::move(keys));
        }
    }

    Controls Read(std::string_view text) {
        // Windows editors begin a UTF-8 file with a byte-order mark.
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        const std::vector<std::string> lines = platform::SplitLines(text);
        for (std::size_t i = 0; i < lines.size(); ++i) ReadLine(i + 1, lines[i]);
        RevertClashes();
        return Result();
    }

private:
    void ReadLine(std::size_t number, const std::string& raw) {
        const std::string line = game::TrimBlanks(raw);
        if (line.empty() || line.front() == ';' || line.front() == '#') return;
        if (line.front() == '[' && line.back() == ']') return;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            Problem(number, "no \"=\" in " + Quoted(line) + " (write Action=Key1,Key2)");
            return;
        }
        const std::string name = game::TrimBlanks(std::string_view(line).substr(0, equals));
        const std::string value = game::TrimBlanks(std::string_view(line).substr(equals + 1));
        if (SameName(name, "Volume")) {
            ReadVolume(number, value);
            return;
        }
        if (SameName(name, "Sound")) {
            ReadSoundSwitch(number, value);
            return;
        }
        std::size_t action = 0;
        while (action < actions_.size() && !SameName(name, actions_[action].name)) ++action;
        if (action == actions_.size()) {
            Problem(number, name.empty() ? std::string("no action before \"=\"")
                                         : "unknown action " + Quoted(name));
            return;
        }
        const std::string actionName = actions_[action].name;
        if (firstLine_[action] != 0) {
            Problem(number, actionName + " is already given on line " +
                                std::to_string(firstLine_[action]) + "; this line is left out");
            return;
        }
        firstLine_[action] = number;

        ActionLine keys;
        std::vector<std::string> unknown; // the first few, quoted
        std::size_t unknownCount = 0;
        std::string_view rest = std::string_view(line).substr(equals + 1);
        while (true) {
            const std::size_t comma = rest.find(',');
            const std::string keyName = game::TrimBlanks(rest.substr(0, comma));
            // An empty name between commas (a comma at the end) is nothing to bind.
            if (!keyName.empty()) {
                // A NUL would end the name early on its way to SDL.
                const std::int32_t key =
                    keyName.find('\0') == std::string::npos ? keyFromName_(keyName) : 0;
                if (key == 0) {
                    if (++unknownCount <= kMaxUnknown) unknown.push_back(Quoted(keyName));
                } else if (std::find(keys.keys.begin(), keys.keys.end(), key) == keys.keys.end()) {
                    keys.keys.push_back(key);
                    keys.names.push_back(keyName);
                }
            }
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        if (unknownCount != 0) {
            std::string what = unknownCount == 1 ? "unknown key " : "unknown keys ";
            for (std::size_t i = 0; i < unknown.size(); ++i)
                what += (i == 0 ? "" : ", ") + unknown[i];
            if (unknownCount > unknown.size())
                what += " and " + std::to_string(unknownCount - unknown.size()) + " more";
            Problem(number, what + " for " + actionName + Keeps(action));
            return;
        }
        if (keys.keys.empty()) {
            // "Sword=," meant the comma key, which a list of keys can only name.
            const bool comma = line.find(',', equals) != std::string::npos;
            Problem(number, "no keys for " + actionName +
                                (comma ? " (the comma key is \"Comma\")" : "") + Keeps(action));
            return;
        }
        keys.number = number;
        lines_[action] = std::move(keys);
    }

    // Added: Sound settings. "Volume=" takes a whole number from 0 to 100 and "Sound=" On or
    // Off, in any case; anything else is reported and the setting keeps its default.
    void ReadVolume(std::size_t number, const std::string& value) {
        if (!FirstSettingLine(number, "Volume", volumeLine_)) return;
        int volume = -1;
        const char* end = value.data() + value.size();
        const auto [stop, error] = std::from_chars(value.data(), end, volume);
        // from_chars takes a leading "-"; a volume is written with digits only.
        if (value.empty() || value.front() == '-' || error != std::errc() || stop != end ||
            volume > 100) {
            Problem(number, "Volume " + Quoted(value) +
                                " is not a whole number from 0 to 100; Volume keeps " +
                                std::to_string(SoundSettings{}.volume));
            return;
        }
        sound_.volume = volume;
    }

    void ReadSoundSwitch(std::size_t number, const std::string& value) {
        if (!FirstSettingLine(number, "Sound", soundLine_)) return;
        if (SameName(value, "On") || SameName(value, "Off")) {
            sound_.on = SameName(value, "On");
            return;
        }
        Problem(number, "Sound " + Quoted(value) + " is neither On nor Off; Sound keeps On");
    }

    // A setting given twice keeps its first line.
    bool FirstSettingLine(std::size_t number, const char* name, std::size_t& first) {
        if (first != 0) {
            Problem(number, std::string(name) + " is already given on line " +
                                std::to_string(first) + "; this line is left out");
            return false;
        }
        first = number;
        return true;
    }

    // The keys an action has now: those of its line, or its defaults.
    const std::vector<std::int32_t>& Effective(std::size_t action) const {
        return lines_[action].number != 0 ? lines_[action].keys : defaults_[action];
    }

    // While a key belongs to two actions, the last line in the file that takes part in such a
    // clash goes back to its action's defaults (which may clash anew with another line). Each
    // round reverts one line, so there are at most as many rounds as actions.
    void RevertClashes() {
        while (true) {
            std::map<std::int32_t, std::vector<std::size_t>> owners; // key -> actions, in order
            for (std::size_t action = 0; action < actions_.size(); ++action)
                for (const std::int32_t key : Effective(action)) owners[key].push_back(action);
            std::size_t last = actions_.size();
            for (const auto& [key, holders] : owners) {
                if (holders.size() < 2) continue;
                for (const std::size_t action : holders)
                    if (lines_[action].number != 0 &&
                        (last == actions_.size() || lines_[action].number > lines_[last].number))
                        last = action;
            }
            if (last == actions_.size()) return; // no clash, or only between defaults
            ReportClash(last, owners);
            lines_[last] = ActionLine{};
        }
    }

    // Names the first key of the line that another action has too, and that action.
    void ReportClash(std::size_t action,
                     const std::map<std::int32_t, std::vector<std::size_t>>& owners) {
        const ActionLine& line = lines_[action];
        for (std::size_t i = 0; i < line.keys.size(); ++i) {
            const std::vector<std::size_t>& holders = owners.at(line.keys[i]);
            // Of the others, the one whose line stands earliest, or one that keeps its defaults.
            std::size_t other = actions_.size();
            for (const std::size_t holder : holders) {
                if (holder == action) continue;
                if (other == actions_.size() || lines_[holder].number < lines_[other].number)
                    other = holder;
            }
            if (other == actions_.size()) continue;
            const std::string otherName = actions_[other].name;
            const std::string where = lines_[other].number != 0
                                          ? " is also given to " + otherName + " on line " +
                                                std::to_string(lines_[other].number)
                                          : " is also " + otherName + "'s key";
            // Past the cap too: it may stand before lines already listed, and Result sorts.
            problems_.emplace_back(
                line.number, Message(line.number, Quoted(line.names[i]) + where + Keeps(action)));
            return;
        }
    }

    std::string Keeps(std::size_t action) const {
        std::string keys;
        for (const char* name : actions_[action].defaultKeys)
            keys += (keys.empty() ? "" : ", ") + std::string(name);
        return "; " + std::string(actions_[action].name) + " keeps its keys (" + keys + ")";
    }

    void Problem(std::size_t number, const std::string& what) {
        if (problems_.size() >= kMaxProblems) {
            ++unlisted_;
            return;
        }
        problems_.emplace_back(number, Message(number, what));
    }

    std::string Message(std::size_t number, const std::string& what) const {
        return fileName_ + ":" + std::to_string(number) + ": " + what;
    }

    Controls Result() {
        // The clashes come last: put every message in the order of its line, then keep the
        // first of them.
        std::stable_sort(problems_.begin(), problems_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        if (problems_.size() > kMaxProblems) {
            unlisted_ += problems_.size() - kMaxProblems;
            problems_.resize(kMaxProblems);
        }
        Controls controls;
        controls.sound = sound_;
        for (auto& [number, message] : problems_) controls.problems.push_back(std::move(message));
        if (unlisted_ != 0)
            controls.problems.push_back(fileName_ + ": " + std::to_string(unlisted_) +
                                        " more faulty lines not listed");
        for (std::size_t action = 0; action < actions_.size(); ++action) {
            platform::KeyBinding binding;
            binding.tableKeys = actions_[action].tableKeys;
            binding.defaultKeys = defaults_[action];
            binding.keys = Effective(action);
            controls.bindings.push_back(std::move(binding));
        }
        return controls;
    }

    const std::string& fileName_;
    const std::function<std::int32_t(std::string_view)>& keyFromName_;
    const std::vector<ControlAction>& actions_;
    std::vector<std::vector<std::int32_t>> defaults_; // each action's default keys
    std::vector<std::size_t> firstLine_; // the first line naming each action, 0 for none
    std::vector<ActionLine> lines_;      // each action's valid line
    std::vector<std::pair<std::size_t, std::string>> problems_; // line number, message
    std::size_t unlisted_ = 0;
    SoundSettings sound_;
    std::size_t volumeLine_ = 0; // the first Volume line, 0 for none
    std::size_t soundLine_ = 0;  // the first Sound line, 0 for none
};

} // namespace

// Added: Your own keys (Controls.ini). A faulty line is reported and its action keeps its
// original keys; the game never stops for the file.
Controls ReadControls(std::string_view text, const std::string& fileName,
                      const std::function<std::int32_t(std::string_view)>& keyFromName) {
    return ControlsReader(fileName, keyFromName).Read(text);
}

} // namespace additions
