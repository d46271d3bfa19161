/*
 * Turns a Demo into plain text and back, and names the 256 key codes for that text. Writing walks
 * down the structure: header, monsters, then for each try its history, runs and outcome, and at
 * last the end line. Reading takes the same parts in the same order through a reader whose steps
 * share one line index and one result; a step that succeeds leaves the index on the first line it
 * did not use, a step that fails leaves it on the faulty one. Both sides share the magic word, the
 * version and the key names, so a change of format has to be made in both.
 */
#include "additions/Demo.h"

#include "platform/system/TextFile.h"
#include "platform/window/KeyboardState.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <system_error>

namespace additions {

namespace {

namespace vk = platform::vk;

constexpr std::string_view kMagic = "brontide-demo";
// A run longer than this is written as several: a count has at most nine digits.
constexpr std::uint32_t kMaxRun = 999999999;
// A name quoted in a message is cut after this many bytes.
constexpr std::size_t kMaxQuoted = 40;
// Mended: A demo's screen size. The largest screen a demo may name, either way: a desktop's size
// (a 16K one is 15360 wide). The field is drawn at this size; a larger one is refused here rather
// than ending the playback in a memory error.
constexpr std::int32_t kMaxScreen = 16384;

struct NamedKey {
    std::uint8_t key;
    const char* name;
};
// These names are part of the file format: renaming one makes demos that use it unreadable. A name
// may hold no space, since a run's line is split at spaces, and may not begin with "~", which
// marks a tapped key.
constexpr NamedKey kNamedKeys[] = {
    {vk::Back, "Backspace"},    {vk::Tab, "Tab"},
    {vk::Return, "Enter"},      {vk::Shift, "Shift"},
    {vk::Control, "Ctrl"},      {vk::Menu, "Alt"},
    {vk::Pause, "Pause"},       {vk::Capital, "CapsLock"},
    {vk::Escape, "Esc"},        {vk::Space, "Space"},
    {vk::PageUp, "PageUp"},     {vk::PageDown, "PageDown"},
    {vk::End, "End"},           {vk::Home, "Home"},
    {vk::Left, "Left"},         {vk::Up, "Up"},
    {vk::Right, "Right"},       {vk::Down, "Down"},
    {vk::Insert, "Insert"},     {vk::Delete, "Delete"},
    {vk::LShift, "LeftShift"},  {vk::RShift, "RightShift"},
    {vk::LControl, "LeftCtrl"}, {vk::RControl, "RightCtrl"},
    {vk::LMenu, "LeftAlt"},     {vk::RMenu, "RightAlt"},
};

constexpr char kHex[] = "0123456789abcdef";

// Answers -1 for anything but a hex digit, so callers test the sign before they use the value.
// Capitals are read too, although kHex writes small letters.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A name as a demo line carries it: "%" and control bytes, and a space at either end, as %XX, so
// that every name is one line that no editor trims.
std::string Escape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Without the cast a byte above 127 could be negative where char is signed: it would pass
        // for a control byte, and c >> 4 would index outside kHex.
        const auto c = static_cast<unsigned char>(text[i]);
        // Inner spaces stay as they are: " a b%" becomes "%20a b%25". A name must therefore be
        // read as the rest of its line, not as one word.
        const bool edgeSpace = c == ' ' && (i == 0 || i + 1 == text.size());
        if (c < 32 || c == 127 || c == '%' || edgeSpace) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += text[i];
        }
    }
    return out;
}

// Undoes Escape, and also takes characters that Escape would have escaped but that stand there
// plainly. Nothing is returned for a "%" without two hex digits after it.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must exist: in "%4" the index 2 equals the size and the text is refused, in
        // "%41" it is the last character.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        // Steps onto the second digit; the loop's own increment then leaves the escape.
        i += 2;
    }
    return out;
}

// Runs of spaces count as one and no word is empty. The words are views into the line and last
// only as long as it does.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        // The minimum replaces npos by the line's size. With npos itself, end + 1 would wrap to 0
        // and the loop would start the line over.
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

template <typename Number> std::optional<Number> ReadNumber(std::string_view text) {
    Number value{};
    // No plus sign: the writer writes none.
    if (text.empty() || text.front() == '+') return std::nullopt;
    // The whole text must be the number: "12x" stops at the x and is refused, as is a value too
    // large for the type, or a minus sign for an unsigned one.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// from_chars also accepts "inf" and "nan"; neither is a position, so both are refused here.
std::optional<double> ReadDouble(std::string_view text) {
    const auto value = ReadNumber<double>(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// For a double, to_chars gives the shortest digits that read back as the same value, so positions
// survive the file exactly. It ignores the locale, so the decimal sign stays a point.
template <typename Number> std::string Text(Number value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Held keys come first, then tapped ones, each group in the order of the key codes. Every name
// brings its own space in front, so the text goes straight after the frame count: Left held and
// Space tapped give " Left ~Space", no keys give nothing.
std::string KeysText(const DemoFrameKeys& keys) {
    std::string out;
    for (const bool tapped : {false, true})
        for (int k = 0; k < 256; ++k)
            if ((tapped ? keys.tapped : keys.held)[static_cast<std::size_t>(k)]) {
                out += tapped ? " ~" : " ";
                out += DemoKeyName(static_cast<std::uint8_t>(k));
            }
    return out;
}

// Reads a demo line by line; the first fault ends the reading.
class DemoReader {
public:
    explicit DemoReader(std::string_view text) : lines_(platform::SplitLines(text)) {}

    // The order matters: a try's history is checked against the number of monsters already read.
    // The chain stops at the first step that fails, so its message is not overwritten and the
    // half-read demo is dropped.
    DemoReading Read() {
        Demo demo;
        if (Header(demo) && Monsters(demo) && Tries(demo) && End()) reading_.demo = std::move(demo);
        return reading_;
    }

private:
    // Must be called before at_ moves on, since the message takes its line number from it, counted
    // from 1. It returns false so that a step can report and give up in one statement.
    bool Fail(std::string problem) {
        reading_.line = at_ + 1;
        reading_.problem = std::move(problem);
        return false;
    }
    bool More() const { return at_ < lines_.size(); }
    const std::string& Line() const { return lines_[at_]; }
    // The line's first word is this one.
    bool Is(std::string_view word) const {
        // False past the last line, so a loop may ask without calling More first. The word must
        // end there too: "tryout" is not "try".
        return More() && Line().compare(0, word.size(), word) == 0 &&
               (Line().size() == word.size() || Line()[word.size()] == ' ');
    }
    // For use when no line is left; Line() would then index past the end, so this message quotes
    // nothing.
    bool CutShort(const std::string& wanted) {
        return Fail("the demo is cut short: " + wanted + " should come here");
    }

    bool Header(Demo& demo) {
        if (!More() || !Is(kMagic))
            return Fail("not a demo: it must begin with \"" + std::string(kMagic) + " " +
                        std::to_string(kDemoVersion) + "\"");
        const auto words = Words(Line());
        const auto version = words.size() == 2 ? ReadNumber<int>(words[1]) : std::nullopt;
        if (!version) return Fail("the version " + DemoQuote(Line()) + " is not a number");
        // Checked before any further line is interpreted, so that a file of another version is
        // reported as such and not as a faulty line.
        if (*version != kDemoVersion)
            return Fail("a demo of version " + std::to_string(*version) +
                        "; this program plays demos of version " + std::to_string(kDemoVersion));
        ++at_;
        if (!More()) return CutShort("\"program NAME\"");
        // "program " takes eight characters, so a line no longer than that has no name.
        if (!Is("program") || Line().size() <= 8)
            return Fail("expected \"program NAME\", found " + DemoQuote(Line()));
        const auto program = Unescape(std::string_view(Line()).substr(8));
        if (!program) return Fail("a bad %-escape in the program's name");
        demo.program = *program;
        ++at_;
        if (!More()) return CutShort("\"screen WIDTH HEIGHT\"");
        const auto size = Words(Line());
        const auto within = [](std::string_view text, std::int32_t& value) {
            const auto number = ReadNumber<std::int32_t>(text);
            // Text that is not a number becomes 0, which the range test below refuses, so both
            // faults share one message.
            value = number.value_or(0);
            return value >= 1 && value <= kMaxScreen;
        };
        if (!Is("screen") || size.size() != 3 || !within(size[1], demo.screenWidth) ||
            !within(size[2], demo.screenHeight))
            return Fail("expected \"screen WIDTH HEIGHT\" (1 to " + std::to_string(kMaxScreen) +
                        " pixels each), found " + DemoQuote(Line()));
        ++at_;
        return true;
    }

    bool Monsters(Demo& demo) {
        for (; Is("monster"); ++at_) {
            const std::string_view line = Line();
            // "monster " + 16 hex digits + " " + a name of at least one byte.
            bool ok = line.size() > 25 && line[24] == ' ';
            // Columns 8 to 23 hold the hash and the name starts at 25. For a line of the wrong
            // shape the hash stays empty, and the loop below does nothing.
            const std::string_view hash = ok ? line.substr(8, 16) : std::string_view();
            DemoMonster monster;
            for (const char c : hash) {
                ok = ok && HexValue(c) >= 0;
                // Each digit moves the earlier ones up four bits, so sixteen fill the 64 bits
                // exactly. A bad digit counts as 0 here, but ok is already false and the value is
                // dropped.
                monster.hash =
                    monster.hash * 16 + static_cast<std::uint64_t>(std::max(0, HexValue(c)));
            }
            if (!ok)
                return Fail("expected \"monster HASH NAME\" (a hash of 16 hex digits), found " +
                            DemoQuote(line));
            const auto name = Unescape(line.substr(25));
            if (!name)
                return Fail("a bad %-escape in the monster's name " + DemoQuote(line.substr(25)));
            monster.name = *name;
            demo.monsters.push_back(std::move(monster));
        }
        return true;
    }

    bool Tries(Demo& demo) {
        if (!More()) return CutShort("\"try SEED FRAMES\"");
        if (!Is("try"))
            return Fail("expected \"monster HASH NAME\" or \"try SEED FRAMES\", found " +
                        DemoQuote(Line()));
        while (Is("try")) {
            DemoTry attempt;
            if (!Try(demo, attempt)) return false;
            demo.tries.push_back(std::move(attempt));
        }
        return true;
    }

    bool Try(const Demo& demo, DemoTry& attempt) {
        const auto words = Words(Line());
        const auto seed = words.size() == 3 ? ReadNumber<std::uint64_t>(words[1]) : std::nullopt;
        const auto frames = words.size() == 3 ? ReadNumber<std::uint32_t>(words[2]) : std::nullopt;
        if (!seed || !frames || *frames == 0)
            return Fail("expected \"try SEED FRAMES\" (at least one frame), found " +
                        DemoQuote(Line()));
        attempt.seed = *seed;
        ++at_;
        if (!More()) return CutShort("\"history\" with a count for each monster");
        const auto counts = Words(Line());
        // The word "history" is counted too, hence the one more; a demo without monsters has that
        // word alone.
        if (!Is("history") || counts.size() != demo.monsters.size() + 1)
            return Fail("expected \"history\" and " + std::to_string(demo.monsters.size()) +
                        " defeat counts, one for each monster, found " + DemoQuote(Line()));
        for (std::size_t i = 1; i < counts.size(); ++i) {
            const auto count = ReadNumber<std::int32_t>(counts[i]);
            if (!count)
                return Fail("the defeat count " + DemoQuote(counts[i]) + " is not a number");
            attempt.history.push_back(*count);
        }
        ++at_;
        // Wider than the frame counts on purpose: a try of 4294967295 frames plus one run too many
        // would wrap in 32 bits and slip past the check below.
        std::uint64_t seen = 0;
        while (seen < *frames) {
            const std::string left = std::to_string(*frames - seen) + " of the try's " +
                                     std::to_string(*frames) + " frames";
            if (!More()) return CutShort("the keys of " + left);
            DemoRun run;
            if (!Run(run, left)) return false;
            seen += run.frames;
            // With 40 of 100 frames left, a run of 50 makes 110 and is refused. Checking before
            // the runs are joined also keeps a joined count within the try's 32-bit total.
            if (seen > *frames)
                return Fail("this run goes past the try's end: only " + left + " were left");
            // Lines with the same keys are one run (the writer splits a run too long for one).
            if (!attempt.runs.empty() && attempt.runs.back().keys == run.keys)
                attempt.runs.back().frames += run.frames;
            else
                attempt.runs.push_back(run);
            ++at_;
        }
        if (!More()) return CutShort("\"outcome\"");
        const auto outcome = Words(Line());
        // These stay empty when the number of words is wrong or a value does not parse, so the one
        // test below covers every case.
        std::optional<std::int32_t> left, state, hits;
        std::optional<double> x, y;
        if (outcome.size() == 6) {
            left = ReadNumber<std::int32_t>(outcome[1]);
            state = ReadNumber<std::int32_t>(outcome[2]);
            x = ReadDouble(outcome[3]);
            y = ReadDouble(outcome[4]);
            hits = ReadNumber<std::int32_t>(outcome[5]);
        }
        if (!Is("outcome") || !left || !state || !x || !y || !hits)
            return Fail("expected \"outcome LEFT STATE X Y HITS\", found " + DemoQuote(Line()));
        // The braces fill DemoOutcome by position: this order must match its declaration, and
        // WriteDemo's outcome line.
        attempt.outcome = {*left, *state, *x, *y, *hits};
        ++at_;
        return true;
    }

    bool Run(DemoRun& run, const std::string& left) {
        const auto words = Words(Line());
        // Nine characters at most keep the count within kMaxRun; longer text is refused even if it
        // is only leading zeros. A blank line has no words and fails here as well.
        const auto frames = words.empty() || words[0].size() > 9
                                ? std::nullopt
                                : ReadNumber<std::uint32_t>(words[0]);
        if (!frames || *frames == 0)
            return Fail("expected a run of frames (a count of 1 to " + std::to_string(kMaxRun) +
                        ", then the keys held) for " + left + ", found " + DemoQuote(Line()));
        run.frames = *frames;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const bool tapped = words[i].front() == '~';
            // A lone "~" leaves an empty name, which no key has, so it is reported like any
            // unknown key.
            const auto key = DemoKeyFromName(words[i].substr(tapped ? 1 : 0));
            if (!key) return Fail("no such key: " + DemoQuote(words[i]));
            (tapped ? run.keys.tapped : run.keys.held).set(*key);
        }
        return true;
    }

    bool End() {
        if (!More()) return CutShort("\"try SEED FRAMES\" or \"end\"");
        if (Line() != "end")
            return Fail("expected \"try SEED FRAMES\" or \"end\", found " + DemoQuote(Line()));
        // Starts behind the "end" line. Blank lines may follow it, anything else is a fault.
        for (++at_; More(); ++at_)
            if (!Line().empty()) return Fail("text after the end: " + DemoQuote(Line()));
        return true;
    }

    std::vector<std::string> lines_;
    std::size_t at_ = 0;
    DemoReading reading_;
};

} // namespace

// Summed from the runs, so the total that WriteDemo puts on the try line agrees with the runs
// below it.
std::uint64_t DemoTry::Frames() const {
    std::uint64_t frames = 0;
    for (const DemoRun& run : runs) frames += run.frames;
    return frames;
}

std::string WriteDemo(const Demo& demo) {
    // Chosen: The demo file. Text, one fact a line, the keys as runs of frames: a person can
    // read and mend it, and an hour of play stays a few hundred kilobytes.
    std::string out;
    // One line of words with a space between each two.
    const auto line = [&out](std::initializer_list<std::string_view> words) {
        for (const std::string_view word : words) {
            // A line's start is told by out being empty or ending in a newline, so whatever is
            // written by hand between two calls must finish its own line.
            if (!out.empty() && out.back() != '\n') out += ' ';
            out += word;
        }
        out += '\n';
    };
    // The strings made by Text and Escape live until the call ends; the lambda copies them into
    // out and must not keep the views.
    line({kMagic, Text(kDemoVersion)});
    line({"program", Escape(demo.program)});
    line({"screen", Text(demo.screenWidth), Text(demo.screenHeight)});
    for (const DemoMonster& monster : demo.monsters) {
        // Always sixteen digits, the highest first, because the reader finds the hash and the name
        // by column: 31 becomes "000000000000001f".
        std::string hash(16, '0');
        for (int i = 0; i < 16; ++i)
            hash[static_cast<std::size_t>(i)] = kHex[(monster.hash >> (60 - 4 * i)) & 15];
        line({"monster", hash, Escape(monster.name)});
    }
    for (const DemoTry& attempt : demo.tries) {
        line({"try", Text(attempt.seed), Text(attempt.Frames())});
        out += "history";
        for (const std::int32_t count : attempt.history) {
            out += ' ';
            out += Text(count);
        }
        out += '\n';
        for (const DemoRun& run : attempt.runs) {
            const std::string keys = KeysText(run.keys);
            // A run of 2500000000 frames becomes lines of 999999999, 999999999 and 500000002 with
            // the same keys, which the reader joins again. A run of no frames writes no line, as
            // the reader refuses a count of 0.
            for (std::uint32_t left = run.frames; left > 0;) {
                const std::uint32_t part = std::min(left, kMaxRun);
                out += Text(part);
                out += keys;
                out += '\n';
                left -= part;
            }
        }
        const DemoOutcome& o = attempt.outcome;
        line({"outcome", Text(o.monstersLeft), Text(o.manState), Text(o.manX), Text(o.manY),
              Text(o.hitTotal)});
    }
    out += "end\n";
    return out;
}

DemoReading ReadDemo(std::string_view text) {
    return DemoReader(text).Read();
}

// Every code gets a name: the table is asked first, then digits and letters stand for themselves,
// then F1 to F24, and what remains is "#" with two hex digits, such as "#ff" for 255.
std::string DemoKeyName(std::uint8_t key) {
    for (const NamedKey& named : kNamedKeys)
        if (named.key == key) return named.name;
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::string(1, static_cast<char>(key));
    if (key >= vk::F1 && key < vk::F1 + 24) {
        std::string name = "F";
        name += std::to_string(key - vk::F1 + 1);
        return name;
    }
    return std::string{'#', kHex[key >> 4], kHex[key & 15]};
}

// Searches through DemoKeyName itself, so the two directions cannot drift apart. The match is
// exact, capitals included, and a key with a proper name is not found by its "#" form.
std::optional<std::uint8_t> DemoKeyFromName(std::string_view name) {
    for (int k = 0; k < 256; ++k)
        if (DemoKeyName(static_cast<std::uint8_t>(k)) == name) return static_cast<std::uint8_t>(k);
    return std::nullopt;
}

std::string DemoQuote(std::string_view text) {
    // Escaped, so that no byte of the file can drive the terminal.
    std::string quoted = "\"";
    // Cut before escaping, so that no %XX is split; the quoted text can therefore be longer than
    // kMaxQuoted.
    quoted += Escape(text.substr(0, kMaxQuoted));
    quoted += text.size() > kMaxQuoted ? "...\"" : "\"";
    return quoted;
}

std::uint64_t DemoContentHash(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    // The cast gives the same hash whether char is signed or not, and the product wraps at 64 bits
    // by the rules of unsigned numbers. The order of the bytes counts, and empty input answers the
    // starting value. Another constant here would no longer match hashes stored earlier.
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

} // namespace additions
