// The raster's speed beside its physical limits: clearing a field against memset, drawing
// sprites against memcpy of the same bytes and against SDL's own colour-key blits.
#include "BenchSprite.h"
#include "SdlBlitReference.h"

#include "graphics/modGraphic.h"
#include "platform/gdi/GdiObjects.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace platform;
using bench::BenchSprite;
using bench::BenchSurface;

namespace {

struct Field {
    int width, height;
};

Field FieldOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

// Counts each pixel of the field once at 4 bytes, however much was drawn over it: 1024 x 768 gives
// 3,145,728 bytes an iteration. Call it after the loop, when iterations() holds the full count.
void SetBytes(benchmark::State& state, const Field& f) {
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.width) * f.height * 4);
}

// Tiles the whole destination with the sprite, as a frame of scenery and monster would.
template <class Draw> void TileOver(const Field& f, Draw draw) {
    // Tiles start at each multiple of 180 below the field's size, so the last ones can overhang:
    // 1024 x 768 takes 6 columns and 5 rows, 30 draws, with the last column ending at 1080. The
    // draw has to clip them.
    for (int y = 0; y < f.height; y += 180)
        for (int x = 0; x < f.width; x += 180) draw(x, y);
}

void BM_FillBoxClear(benchmark::State& state) {
    const Field f = FieldOf(state);
    BenchSurface dest(f.width, f.height, false);
    for (auto _ : state) {
        game::FillBox(dest.hdc, 0, 0, f.width, f.height, RGB(213, 210, 190));
        // Makes the compiler treat the pixels as used, so it can't drop the writes as dead.
        benchmark::ClobberMemory();
    }
    SetBytes(state, f);
}

void BM_Memset(benchmark::State& state) {
    const Field f = FieldOf(state);
    BenchSurface dest(f.width, f.height, false);
    for (auto _ : state) {
        // Writes the pixel storage directly, past the drawing calls; size() counts 32-bit pixels,
        // hence the 4.
        std::memset(dest.bitmap->colour.data(), 0x5A, dest.bitmap->colour.size() * 4);
        benchmark::ClobberMemory();
    }
    SetBytes(state, f);
}

void BM_Memcpy(benchmark::State& state) {
    const Field f = FieldOf(state);
    BenchSurface dest(f.width, f.height, false), src(f.width, f.height, false);
    for (auto _ : state) {
        // Each byte is read and written here but counted once in the throughput.
        std::memcpy(dest.bitmap->colour.data(), src.bitmap->colour.data(),
                    dest.bitmap->colour.size() * 4);
        benchmark::ClobberMemory();
    }
    SetBytes(state, f);
}

void BM_MaskedSprite(benchmark::State& state) {
    const Field f = FieldOf(state);
    BenchSurface dest(f.width, f.height, false);
    BenchSprite sprite;
    SetBkColor(dest.hdc, RGB(255, 255, 255));
    for (auto _ : state) {
        TileOver(f, [&](int x, int y) {
            MaskedBitBlt(dest.hdc, x, y, 180, 180, sprite.colour.hdc, sprite.mask.hdc, 0, 0);
        });
        benchmark::ClobberMemory();
    }
    SetBytes(state, f);
    state.counters["opaque"] = sprite.opaqueShare;
}

void BM_GeneralTwoPass(benchmark::State& state) {
    const Field f = FieldOf(state);
    BenchSurface dest(f.width, f.height, false);
    BenchSprite sprite;
    SetBkColor(dest.hdc, RGB(255, 255, 255));
    SetRasterFastPaths(false);
    for (auto _ : state) {
        TileOver(f, [&](int x, int y) {
            // Where the mask is 1, the white background keeps the field under AND, and the
            // sprite's black adds nothing under OR. Where it is 0, the default black text colour
            // clears the field, and OR then puts in the sprite's colour. In the other order the
            // AND would wipe out the colours just drawn.
            BitBlt(dest.hdc, x, y, 180, 180, sprite.mask.hdc, 0, 0, SRCAND);
            BitBlt(dest.hdc, x, y, 180, 180, sprite.colour.hdc, 0, 0, SRCPAINT);
        });
        benchmark::ClobberMemory();
    }
    // The switch belongs to no context, so left off it would also slow the benchmarks run after
    // this one.
    SetRasterFastPaths(true);
    SetBytes(state, f);
}

void SdlColourKey(benchmark::State& state, bool rle) {
    const Field f = FieldOf(state);
    BenchSurface dest(f.width, f.height, false);
    BenchSprite sprite;
    // Made before the loop, so its set-up stays out of the timing.
    SdlBlitReference reference(*sprite.colour.bitmap, *dest.bitmap, rle);
    for (auto _ : state) {
        TileOver(f, [&](int x, int y) { reference.Blit(x, y); });
        benchmark::ClobberMemory();
    }
    SetBytes(state, f);
}

void BM_SdlColourKey(benchmark::State& state) {
    SdlColourKey(state, false);
}
void BM_SdlColourKeyRle(benchmark::State& state) {
    SdlColourKey(state, true);
}

void Fields(benchmark::internal::Benchmark* b) {
    // Width comes first in each pair, because FieldOf reads the two by position.
    b->Args({1024, 768})->Args({1920, 1080})->Args({3840, 2160});
    b->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_FillBoxClear)->Apply(Fields);
BENCHMARK(BM_Memset)->Apply(Fields);
BENCHMARK(BM_MaskedSprite)->Apply(Fields);
BENCHMARK(BM_SdlColourKey)->Apply(Fields);
BENCHMARK(BM_SdlColourKeyRle)->Apply(Fields);
BENCHMARK(BM_Memcpy)->Apply(Fields);
BENCHMARK(BM_GeneralTwoPass)->Apply(Fields);
