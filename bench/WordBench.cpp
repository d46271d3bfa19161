// The word font: laying out and drawing a text of 2000 characters, beside the sprite's own masked
// draw of a sprite of the text's size (the same area, the same pixels).
#include "BenchSprite.h"

#include "data/clsWord.h"
#include "graphics/kelSprite3.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

using namespace platform;
using bench::BenchSurface;

namespace {

namespace fs = std::filesystem;

// A font made from a system font the way the word-font tool makes it, in a folder of this
// process that is removed at exit.
struct Font {
    Font() {
        fs::create_directories(folder);
        const std::string base = (folder / "bench").string();
        game::MakeWordFont("DejaVu Sans", 14, base);
        word.Initialize(base, 0);
    }
    ~Font() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder =
        fs::temp_directory_path() / ("brontide-word-bench-" + std::to_string(::getpid()));
    game::clsWord word;
};

Font& TheFont() {
    static Font font;
    return font;
}

// 2000 characters: words of mixed case, one space apart, a line break every 80 characters.
std::string Text() {
    const std::string words = "The Swordsman climbs ONE huge Monster and strikes its weak spots ";
    std::string text;
    for (std::size_t i = 0; text.size() < 2000; ++i)
        text += (i % 80 == 79) ? '\r' : words[i % words.size()];
    return text;
}

struct Field {
    Field(int width, int height) : surface(width, height, false) {
        SetBkColor(surface.hdc, RGB(255, 255, 255));
        SetTextColor(surface.hdc, RGB(0, 0, 0));
    }
    BenchSurface surface;
};

void BM_LayoutText2000(benchmark::State& state) {
    game::clsWord& word = TheFont().word;
    const std::string text = Text();
    for (auto _ : state) {
        word.LayoutText(text);
        benchmark::DoNotOptimize(word.Glyphs().data());
    }
    state.SetLabel(std::to_string(word.Glyphs().size()) + " glyphs");
}

void BM_WordBitBlt2000(benchmark::State& state) {
    game::clsWord& word = TheFont().word;
    const std::string text = Text();
    const auto size = word.TextInfo(text);
    Field field(size[1], size[2]);
    for (auto _ : state) {
        word.BitBlt(field.surface.hdc, nullptr, text, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(size[1]) + " x " + std::to_string(size[2]));
}

// The yardstick: the same text as one sprite, drawn with its mask.
void BM_SpriteMaskedBitBltSameArea(benchmark::State& state) {
    game::clsWord& word = TheFont().word;
    const std::unique_ptr<game::kelSprite3> sprite = word.CreateSprite(Text());
    Field field(sprite->Width(), sprite->Height());
    for (auto _ : state) {
        sprite->BitBlt(field.surface.hdc, nullptr, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(sprite->Width()) + " x " + std::to_string(sprite->Height()));
}

} // namespace

BENCHMARK(BM_LayoutText2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordBitBlt2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpriteMaskedBitBltSameArea)->Unit(benchmark::kMicrosecond);
