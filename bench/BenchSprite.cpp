/*
 * Builds the memory surfaces and the sprite tile that the raster benchmarks draw. Each surface
 * owns its device context and bitmap and frees both at the end of its life. The tile is painted
 * block by block, and its mask is then derived from the finished picture, so the painting has to
 * come first.
 */
#include "BenchSprite.h"

#include "platform/gdi/GdiObjects.h"

#include <cmath>

using namespace platform;

namespace bench {

BenchSurface::BenchSurface(int width, int height, bool monochrome) {
    hdc = CreateCompatibleDC(nullptr);
    bitmap = CreateBitmap(width, height, 1, monochrome ? 1 : 32, nullptr);
    old = SelectObject(hdc, bitmap);
}

BenchSurface::~BenchSurface() {
    // A bitmap must not be deleted while it is selected, so the context gets its first one back.
    SelectObject(hdc, old);
    DeleteObject(bitmap);
    DeleteDC(hdc);
}

BenchSprite::BenchSprite() : colour(180, 180, false), mask(180, 180, true) {
    const COLORREF palette[] = {RGB(148, 190, 57), RGB(230, 170, 150), RGB(200, 60, 60),
                                RGB(255, 255, 255), RGB(120, 90, 200)};
    int opaque = 0;
    for (int by = 0; by < 30; ++by) {
        for (int bx = 0; bx < 60; ++bx) {
            // Body: an ellipse; limbs: two bars; holes: a few round gaps inside the body.
            const double u = (bx - 29.5) / 26.0, v = (by - 14.5) / 12.5;
            bool inside = u * u + v * v < 0.86;
            inside = inside || (by >= 20 && by < 23 && (bx < 12 || bx > 47));
            const double hu = (bx - 22) / 5.0, hv = (by - 10) / 3.0;
            if (hu * hu + hv * hv < 1) inside = false;
            if (!inside) continue;
            const COLORREF c = palette[(bx / 7 + by / 5) % 5];
            for (int y = by * 6; y < by * 6 + 6; ++y)
                for (int x = bx * 3; x < bx * 3 + 3; ++x) SetPixelV(colour.hdc, x, y, c);
            opaque += 18;
        }
    }
    opaqueShare = opaque / (180.0 * 180.0);
    // Colour copied to monochrome gives 1 where the source has its background colour, else 0; no
    // palette colour is black, so painted blocks give 0.
    SetBkColor(colour.hdc, 0);
    BitBlt(mask.hdc, 0, 0, 180, 180, colour.hdc, 0, 0, SRCCOPY);
}

} // namespace bench
