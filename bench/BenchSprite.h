// A sprite tile shaped like part of a monster, for the raster benchmarks.
#pragma once

#include "platform/gdi/Gdi.h"

namespace bench {

// A memory context holding a colour bitmap and, for sprites, a mask derived from pure black.
struct BenchSurface {
    BenchSurface(int width, int height, bool monochrome);
    ~BenchSurface();
    BenchSurface(const BenchSurface&) = delete;
    BenchSurface& operator=(const BenchSurface&) = delete;
    platform::HDC hdc;
    platform::HBITMAP bitmap;
    platform::HGDIOBJ old;
};

// A 180 x 180 tile made of 3 x 6 big pixels: a rounded body with limbs and holes in the
// monster colours, about half of it see-through.
struct BenchSprite {
    BenchSprite();
    BenchSurface colour;
    BenchSurface mask;
    double opaqueShare = 0;
};

} // namespace bench
