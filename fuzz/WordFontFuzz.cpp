// The word font on random metrics files, with a real glyph picture: any bytes must read without a
// crash, and any text must then lay out, measure and draw inside the canvas's bounds.
#include "data/clsWord.h"
#include "graphics/kelSprite3.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/pictures/GifWriter.h"
#include "platform/runtime/RuntimeError.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

using namespace platform;

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// A glyph strip of 90 cells 5 wide and 7 high, each with a block of its own colour; written once.
const std::string& Base() {
    static const std::string base = [] {
        const std::string path = "/tmp/brontide-fuzz-word-" + std::to_string(::getpid());
        Bitmap strip(90 * 5, 7, false);
        for (int y = 1; y < 6; ++y)
            for (int x = 0; x < 90 * 5; ++x)
                if (x % 5 != 0) strip.ColourRow(y)[x] = ToPixel(RGB(40 + x / 5, 200, 90));
        SaveGif(strip, path + ".gif");
        return path;
    }();
    return base;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string text = in.ConsumeRandomLengthString(300);
    const std::string metrics = in.ConsumeRemainingBytesAsString();
    std::FILE* file = std::fopen((Base() + ".txt").c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(metrics.data(), 1, metrics.size(), file);
    std::fclose(file);

    game::clsWord word;
    word.Initialize(Base(), 0);
    const auto info = word.TextInfo(text);
    Check(info[0] == 0 && info[2] >= 0);
    Check(word.Glyphs().size() <= game::clsWord::kMaxGlyphs);
    for (const game::WordGlyph& glyph : word.Glyphs()) Check(glyph.Code >= 33 && glyph.Code <= 122);

    game::kelSprite3 canvas;
    canvas.Initialize(false, 64, 32, 0x203040, "", -1);
    word.BitBlt(canvas.MainHDC(), nullptr, text, in.ConsumeIntegral<std::int8_t>(), 3);
    // A sprite is made only for texts of a size a test run can afford; larger ones are refused
    // by the sprite layer with its video-memory error, which is what the check below allows.
    if (static_cast<std::int64_t>(info[1]) * info[2] <= 1 << 20) {
        try {
            const std::unique_ptr<game::kelSprite3> sprite = word.CreateSprite(text);
            Check(sprite->Width() >= 1 && sprite->Height() >= 1);
        } catch (const RuntimeError& error) {
            Check(error.Number() == game::kErrorVideoMemory);
        }
    }
    return 0;
}
