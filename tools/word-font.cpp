// Makes a bitmap word font from a system font, and shows one at work:
//
//     word-font make FACE SIZE OUT
//     word-font render FONT TEXT -o OUT.png [--width W]
//
// make draws the glyph strip of the font FACE at SIZE points with the game's text routine and
// writes it as OUT.gif, with its metrics file OUT.txt. render lays TEXT out in a word font and
// writes the result as a PNG in which the see-through black is transparent.
#include "data/clsWord.h"
#include "graphics/kelSprite3.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/pictures/PngWriter.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/system/Environment.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Larger strips would pass the 32768 pixels the picture loader reads in one row.
constexpr double kLargestSize = 200;

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: word-font make FACE SIZE OUT\n"
                 "       word-font render FONT TEXT -o OUT.png [--width W]\n"
                 "\n"
                 "make    draws the glyph strip of the system font FACE at SIZE points (1 to %g)\n"
                 "        with the game's text routine and writes OUT.gif (the strip) and OUT.txt\n"
                 "        (its metrics). A face that is not installed is replaced by the nearest\n"
                 "        one that is.\n"
                 "render  lays TEXT out in the word font FONT and writes it as OUT.png, with the\n"
                 "        see-through black transparent. FONT is the font's base path (OUT of\n"
                 "        make) or its .gif or .txt file. A line feed in TEXT starts a new line;\n"
                 "        --width W breaks lines between words so that none is wider than W\n"
                 "        pixels where the words allow it.\n",
                 kLargestSize);
}

bool ReadNumber(const char* text, double low, double high, double& out) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value >= low && value <= high)) return false;
    out = value;
    return true;
}

// The base path of a word font given as its base path or as either of its two files.
std::string FontBase(const std::string& font) {
    for (const char* extension : {".gif", ".txt"}) {
        const std::string ending = extension;
        if (font.size() > ending.size() &&
            font.compare(font.size() - ending.size(), ending.size(), ending) == 0)
            return font.substr(0, font.size() - ending.size());
    }
    return font;
}

// The text with its line feeds (and CR LF pairs) as the CR that starts a new line in the layout.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

// Breaks each line between words where it would grow wider than `width` pixels.
std::string Wrap(game::clsWord& font, const std::string& text, double width) {
    std::string out;
    const std::vector<std::string> lines = Lines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (n > 0) out += '\r';
        std::string current;
        std::size_t at = 0;
        while (at < line.size()) {
            const std::size_t start = line.find_first_not_of(' ', at);
            if (start == std::string::npos) break;
            std::size_t end = line.find(' ', start);
            if (end == std::string::npos) end = line.size();
            const std::string word = line.substr(start, end - start);
            at = end;
            const std::string candidate = current.empty() ? word : current + " " + word;
            if (!current.empty() && width > 0 && font.TextInfo(candidate)[1] > width) {
                out += current + '\r';
                current = word;
            } else {
                current = candidate;
            }
        }
        out += current;
    }
    return out;
}

int Make(int argc, char** argv) {
    double size = 0;
    if (argc != 5) {
        Usage(stderr);
        return 2;
    }
    if (!ReadNumber(argv[3], 1, kLargestSize, size)) {
        std::fprintf(stderr, "word-font: SIZE takes a number of points, 1 to %g\n", kLargestSize);
        return 2;
    }
    game::MakeWordFont(argv[2], size, argv[4]);
    std::printf("wrote %s.gif and %s.txt\n", argv[4], argv[4]);
    return 0;
}

int Render(int argc, char** argv) {
    std::string font, text, out;
    double width = 0;
    int positional = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "-o" && hasValue) {
            out = argv[++i];
        } else if (arg == "--width" && hasValue) {
            if (!ReadNumber(argv[++i], 1, 1e6, width)) {
                std::fprintf(stderr, "word-font: --width takes a number of pixels, 1 to 1000000\n");
                return 2;
            }
        } else if (positional == 0) {
            font = arg;
            ++positional;
        } else if (positional == 1) {
            text = arg;
            ++positional;
        } else {
            std::fprintf(stderr, "word-font: unexpected %s\n", arg.c_str());
            Usage(stderr);
            return 2;
        }
    }
    if (positional != 2 || out.empty()) {
        Usage(stderr);
        return 2;
    }
    game::clsWord word;
    word.Initialize(FontBase(font), 0);
    const std::unique_ptr<game::kelSprite3> sprite = word.CreateSprite(Wrap(word, text, width));
    const auto* image = static_cast<platform::HBITMAP>(
        platform::GetCurrentObject(sprite->MainHDC(), platform::OBJ_BITMAP));
    platform::SavePng(*image, out, 0x000000);
    std::printf("wrote %s (%d x %d)\n", out.c_str(), sprite->Width(), sprite->Height());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "--help" || command == "-h") {
        Usage(stdout);
        return 0;
    }
    // No window is needed: the fonts are measured and drawn off screen.
    platform::SetEnvironmentDefault("SDL_VIDEODRIVER", "dummy");
    try {
        if (command == "make") return Make(argc, argv);
        if (command == "render") return Render(argc, argv);
    } catch (const platform::RuntimeError& error) {
        std::fprintf(stderr, "word-font: %s\n", error.Text().c_str());
        return 1;
    }
    Usage(stderr);
    return 2;
}
