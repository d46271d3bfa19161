// The animator's frame draw beside the sprite's own masked draw of the same area: a 180 x 180
// frame of a sheet of 4 x 2 frames, shaped like a part of a monster.
#include "BenchSprite.h"

#include "graphics/kelAnimation3.h"
#include "graphics/kelSprite3.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace platform;
using bench::BenchSprite;
using bench::BenchSurface;

namespace {

constexpr int kFrame = 180;

// The bench tile copied into every frame of the sheet (or into one sprite of a frame's size).
std::shared_ptr<game::kelSprite3> Sheet(int across, int down) {
    static const BenchSprite tile;
    auto sheet = std::make_shared<game::kelSprite3>();
    sheet->Initialize(true, kFrame * across, kFrame * down, -1, "", -1);
    for (int y = 0; y < down; ++y)
        for (int x = 0; x < across; ++x)
            BitBlt(sheet->MainHDC(), x * kFrame, y * kFrame, kFrame, kFrame, tile.colour.hdc, 0, 0,
                   SRCCOPY);
    sheet->Cls(); // derives the mask from the copied image
    sheet->NumberX = across;
    sheet->NumberY = down;
    return sheet;
}

// The play field's colours for drawing sprites.
struct Field {
    Field() : surface(640, 400, false) {
        SetBkColor(surface.hdc, RGB(255, 255, 255));
        SetTextColor(surface.hdc, RGB(0, 0, 0));
    }
    BenchSurface surface;
};

void BM_AnimationFrameBitBlt(benchmark::State& state) {
    Field field;
    game::kelAnimation3 animation;
    animation.Initialize(Sheet(4, 2));
    animation.RotateSet(1250, 5000);
    for (auto _ : state) {
        animation.Rotate();
        animation.BitBlt(field.surface.hdc, nullptr, 100, 60);
        benchmark::ClobberMemory();
    }
}

void BM_AnimationFrameIntoSprite(benchmark::State& state) {
    game::kelSprite3 target;
    target.Initialize(true, 640, 400, 0, "", -1);
    game::kelAnimation3 animation;
    animation.Initialize(Sheet(4, 2));
    animation.RotateSet(1250, 5000);
    for (auto _ : state) {
        animation.Rotate();
        animation.BitBlt(target.MainHDC(), target.MaskHDC(), 100, 60);
        benchmark::ClobberMemory();
    }
}

// The yardstick: the sprite's own masked draw of a surface of the frame's size.
void BM_SpriteMaskedBitBltSameArea(benchmark::State& state) {
    Field field;
    const auto sprite = Sheet(1, 1);
    for (auto _ : state) {
        sprite->BitBlt(field.surface.hdc, nullptr, 100, 60);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_AnimationFrameBitBlt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimationFrameIntoSprite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpriteMaskedBitBltSameArea)->Unit(benchmark::kMicrosecond);
