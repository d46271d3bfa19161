#include "additions/demo/Demo.h"

#include "additions/Quoting.h"
#include "platform/window/KeyboardState.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <system_error>

namespace additions {

namespace {

namespace vk = platform::vk;

// A run longer than this is written as several: a count has at most nine digits.
constexpr std::uint32_t kMaxRun = 999999999;
// Mended: A demo's screen size. The largest screen a demo may name, either way: a desktop's size
// (a 16K one is 15360 wide). The field is drawn at this size; a larger one is refused here rather
// than ending the playback in a memory error.
constexpr std::int32_t kMaxScreen = 16384;

struct NamedKey {
    std::uint8_t key;
    const char* name;
};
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
        const auto c = static_cast<unsigned char>(text[i]);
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

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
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
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> ReadDouble(std::string_view text) {
    const auto value = ReadNumber<double>(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

template <typename Number> std::string Text(Number value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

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

// The next word of a line, taken off its front; "" when none is left.
std::string_view NextWord(std::string_view& rest) {
    const std::size_t begin = std::min(rest.find_first_not_of(' '), rest.size());
    const std::size_t end = std::min(rest.find(' ', begin), rest.size());
    const std::string_view word = rest.substr(begin, end - begin);
    rest.remove_prefix(end);
    return word;
}

// Reads a demo line by line; the first fault ends the reading. The lines are taken from the text
// one at a time, split as the game splits a text file (at CR LF, LF or a lone CR), never copied
// out all at once: a demo of millions of lines would take many times its size.
class DemoReader {
public:
    explicit DemoReader(std::string_view text) : text_(text) { Take(0); }

    DemoReading Read() {
        Demo demo;
        if (Header(demo) && Monsters(demo) && Tries(demo) && End()) reading_.demo = std::move(demo);
        return reading_;
    }

private:
    bool Fail(std::string problem) {
        reading_.line = at_ + 1;
        reading_.problem = std::move(problem);
        return false;
    }
    // Whether there is a line at the cursor: one begins at every byte after a line's end.
    bool More() const { return begin_ < text_.size(); }
    std::string_view Line() const { return line_; }
    // The line that begins at this byte becomes the one at the cursor.
    void Take(std::size_t begin) {
        begin_ = std::min(begin, text_.size());
        const std::size_t end = std::min(text_.find_first_of("\r\n", begin_), text_.size());
        line_ = text_.substr(begin_, end - begin_);
        next_ = end + (text_.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    void Advance() {
        Take(next_);
        ++at_;
    }
    // The line's first word is this one.
    bool Is(std::string_view word) const {
        return More() && Line().substr(0, word.size()) == word &&
               (Line().size() == word.size() || Line()[word.size()] == ' ');
    }
    bool CutShort(const std::string& wanted) {
        return Fail("the demo is cut short: " + wanted + " should come here");
    }

    bool Header(Demo& demo) {
        if (!More() || !Is(kDemoMagic))
            return Fail("not a demo: it must begin with \"" + std::string(kDemoMagic) + " " +
                        std::to_string(kDemoVersion) + "\"");
        const auto words = Words(Line());
        const auto version = words.size() == 2 ? ReadNumber<int>(words[1]) : std::nullopt;
        if (!version) return Fail("the version " + DemoQuote(Line()) + " is not a number");
        if (*version != kDemoVersion)
            return Fail("a demo of version " + std::to_string(*version) +
                        "; this program plays demos of version " + std::to_string(kDemoVersion));
        Advance();
        if (!More()) return CutShort("\"program NAME\"");
        if (!Is("program") || Line().size() <= 8)
            return Fail("expected \"program NAME\", found " + DemoQuote(Line()));
        const auto program = Unescape(Line().substr(8));
        if (!program) return Fail("a bad %-escape in the program's name");
        demo.program = *program;
        Advance();
        if (!More()) return CutShort("\"screen WIDTH HEIGHT\"");
        const auto size = Words(Line());
        const auto within = [](std::string_view text, std::int32_t& value) {
            const auto number = ReadNumber<std::int32_t>(text);
            value = number.value_or(0);
            return value >= 1 && value <= kMaxScreen;
        };
        if (!Is("screen") || size.size() != 3 || !within(size[1], demo.screenWidth) ||
            !within(size[2], demo.screenHeight))
            return Fail("expected \"screen WIDTH HEIGHT\" (1 to " + std::to_string(kMaxScreen) +
                        " pixels each), found " + DemoQuote(Line()));
        Advance();
        return true;
    }

    bool Monsters(Demo& demo) {
        for (; Is("monster"); Advance()) {
            const std::string_view line = Line();
            // "monster " + 16 hex digits + " " + a name of at least one byte.
            bool ok = line.size() > 25 && line[24] == ' ';
            const std::string_view hash = ok ? line.substr(8, 16) : std::string_view();
            DemoMonster monster;
            for (const char c : hash) {
                ok = ok && HexValue(c) >= 0;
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

    bool Try(Demo& demo, DemoTry& attempt) {
        const auto words = Words(Line());
        const auto seed = words.size() == 3 ? ReadNumber<std::uint64_t>(words[1]) : std::nullopt;
        const auto frames = words.size() == 3 ? ReadNumber<std::uint32_t>(words[2]) : std::nullopt;
        if (!seed || !frames || *frames == 0)
            return Fail("expected \"try SEED FRAMES\" (at least one frame), found " +
                        DemoQuote(Line()));
        attempt.seed = *seed;
        Advance();
        if (!More()) return CutShort("\"history\" with a count for each monster");
        const auto counts = Words(Line());
        if (!Is("history") || counts.size() != demo.monsters.size() + 1)
            return Fail("expected \"history\" and " + std::to_string(demo.monsters.size()) +
                        " defeat counts, one for each monster, found " + DemoQuote(Line()));
        for (std::size_t i = 1; i < counts.size(); ++i) {
            const auto count = ReadNumber<std::int32_t>(counts[i]);
            if (!count)
                return Fail("the defeat count " + DemoQuote(counts[i]) + " is not a number");
            attempt.history.push_back(*count);
        }
        Advance();
        std::uint64_t seen = 0;
        // The frames still to come, for a message.
        const auto framesLeft = [&] {
            return std::to_string(*frames - seen) + " of the try's " + std::to_string(*frames) +
                   " frames";
        };
        while (seen < *frames) {
            if (!More()) return CutShort("the keys of " + framesLeft());
            DemoRun run;
            if (!Run(demo, run, framesLeft)) return false;
            if (seen + run.frames > *frames)
                return Fail("this run goes past the try's end: only " + framesLeft() +
                            " were left");
            seen += run.frames;
            // Lines with the same keys are one run (the writer splits a run too long for one).
            if (!attempt.runs.empty() && attempt.runs.back().keys == run.keys)
                attempt.runs.back().frames += run.frames;
            else
                attempt.runs.push_back(run);
            Advance();
        }
        // The runs grew by doubling: what they do not need goes back.
        attempt.runs.shrink_to_fit();
        if (!More()) return CutShort("\"outcome\"");
        const auto outcome = Words(Line());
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
        attempt.outcome = {*left, *state, *x, *y, *hits};
        Advance();
        return true;
    }

    template <typename Left> bool Run(Demo& demo, DemoRun& run, const Left& left) {
        std::string_view rest = Line();
        const std::string_view count = NextWord(rest);
        const auto frames = count.size() > 9 ? std::nullopt : ReadNumber<std::uint32_t>(count);
        if (!frames || *frames == 0)
            return Fail("expected a run of frames (a count of 1 to " + std::to_string(kMaxRun) +
                        ", then the keys held) for " + left() + ", found " + DemoQuote(Line()));
        run.frames = *frames;
        // The set's words, each once (a key may be named twice) and in order.
        std::bitset<512> named;
        std::array<char16_t, 512> words;
        std::size_t size = 0;
        for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
            const bool tapped = word.front() == '~';
            const auto key = DemoKeyFromName(word.substr(tapped ? 1 : 0));
            if (!key) return Fail("no such key: " + DemoQuote(word));
            const auto code = static_cast<char16_t>(*key + (tapped ? 256 : 0));
            if (!named[code]) words[size++] = code;
            named.set(code);
        }
        std::sort(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(size));
        run.keys = demo.keySets.Number(std::u16string_view(words.data(), size));
        return true;
    }

    bool End() {
        if (!More()) return CutShort("\"try SEED FRAMES\" or \"end\"");
        if (Line() != "end")
            return Fail("expected \"try SEED FRAMES\" or \"end\", found " + DemoQuote(Line()));
        for (Advance(); More(); Advance())
            if (!Line().empty()) return Fail("text after the end: " + DemoQuote(Line()));
        return true;
    }

    std::string_view text_;
    std::size_t begin_ = 0, next_ = 0; // where the line at the cursor begins, and the next one
    std::string_view line_;
    std::size_t at_ = 0; // the line's number, from 0
    DemoReading reading_;
};

// Every key's name, sorted by name, for the reader to look a word up in: made once.
struct KeyByName {
    std::string name;
    std::uint8_t key;
};
const std::vector<KeyByName>& KeysByName() {
    static const std::vector<KeyByName> keys = [] {
        std::vector<KeyByName> byName;
        for (int k = 0; k < 256; ++k)
            byName.push_back(
                {DemoKeyName(static_cast<std::uint8_t>(k)), static_cast<std::uint8_t>(k)});
        // Stable: of two keys with one name, the lower comes first.
        std::stable_sort(byName.begin(), byName.end(),
                         [](const KeyByName& a, const KeyByName& b) { return a.name < b.name; });
        return byName;
    }();
    return keys;
}

} // namespace

DemoKeySets::Words DemoKeySets::SetWords(std::uint32_t number) const {
    return Words(words_.data() + starts_[number], starts_[number + 1] - starts_[number]);
}

namespace {

// The hash of a set's words.
std::size_t WordsHash(std::u16string_view words) {
    return std::hash<std::u16string_view>()(words);
}

} // namespace

DemoKeySets::DemoKeySets() : starts_{0, 0}, slots_(16, 0) {
    slots_[WordsHash({}) & (slots_.size() - 1)] = 1;
}

std::uint32_t DemoKeySets::Number(const DemoFrameKeys& keys) {
    std::array<char16_t, 512> words;
    std::size_t count = 0;
    for (std::uint16_t k = 0; k < 256; ++k)
        if (keys.held[k]) words[count++] = static_cast<char16_t>(k);
    for (std::uint16_t k = 0; k < 256; ++k)
        if (keys.tapped[k]) words[count++] = static_cast<char16_t>(256 + k);
    return Number(Words(words.data(), count));
}

std::uint32_t DemoKeySets::Number(Words wanted) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = WordsHash(wanted) & mask;
    for (; slots_[slot] != 0; slot = (slot + 1) & mask)
        if (SetWords(slots_[slot] - 1) == wanted) return slots_[slot] - 1;
    const auto number = static_cast<std::uint32_t>(Size());
    words_.insert(words_.end(), wanted.begin(), wanted.end());
    starts_.push_back(static_cast<std::uint32_t>(words_.size()));
    slots_[slot] = number + 1;
    // At most half full, so that a search soon meets a free slot.
    if (Size() * 2 > slots_.size()) Grow();
    return number;
}

DemoFrameKeys DemoKeySets::operator[](std::uint32_t number) const {
    DemoFrameKeys keys;
    for (const char16_t word : SetWords(number))
        (word < 256 ? keys.held : keys.tapped).set(word & 255);
    return keys;
}

void DemoKeySets::Grow() {
    slots_.assign(slots_.size() * 2, 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint32_t n = 0; n < Size(); ++n) {
        std::size_t slot = WordsHash(SetWords(n)) & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = n + 1;
    }
}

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
            if (!out.empty() && out.back() != '\n') out += ' ';
            out += word;
        }
        out += '\n';
    };
    line({kDemoMagic, Text(kDemoVersion)});
    line({"program", Escape(demo.program)});
    line({"screen", Text(demo.screenWidth), Text(demo.screenHeight)});
    std::vector<std::optional<std::string>> keysText; // by key set
    for (const DemoMonster& monster : demo.monsters) {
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
            // Each set's words are made once, not for every run.
            if (run.keys >= keysText.size()) keysText.resize(run.keys + 1);
            std::optional<std::string>& text = keysText[run.keys];
            if (!text) text = KeysText(demo.KeysOf(run));
            const std::string& keys = *text;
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

std::optional<std::uint8_t> DemoKeyFromName(std::string_view name) {
    const std::vector<KeyByName>& keys = KeysByName();
    const auto found = std::lower_bound(
        keys.begin(), keys.end(), name,
        [](const KeyByName& key, std::string_view wanted) { return key.name < wanted; });
    if (found == keys.end() || found->name != name) return std::nullopt;
    return found->key;
}

std::string DemoQuote(std::string_view text) {
    // Escaped as the demo's names are, so that no byte of the file can drive the terminal.
    return Quoted(text, QuoteCut::AtByte, Escape);
}

std::uint64_t DemoContentHash(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

} // namespace additions
