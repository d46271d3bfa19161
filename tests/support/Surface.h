// A memory device context with its own bitmap, for tests.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"

#include <cstdint>
#include <random>

namespace testing_support {

// Sets the raster fast paths for a scope and puts back what was there, also when an assertion
// returns early, so that one failing test cannot leave the rest running on the general path.
class FastPaths {
public:
    explicit FastPaths(bool enabled) : before_(platform::RasterFastPaths()) {
        platform::SetRasterFastPaths(enabled);
    }
    ~FastPaths() { platform::SetRasterFastPaths(before_); }
    FastPaths(const FastPaths&) = delete;
    FastPaths& operator=(const FastPaths&) = delete;

private:
    bool before_;
};

class Surface {
public:
    Surface(int width, int height, bool monochrome = false) {
        hdc = platform::CreateCompatibleDC(nullptr);
        bitmap = platform::CreateBitmap(width, height, 1, monochrome ? 1 : 32, nullptr);
        old = platform::SelectObject(hdc, bitmap);
    }
    ~Surface() {
        platform::SelectObject(hdc, old);
        platform::DeleteObject(bitmap);
        platform::DeleteDC(hdc);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    platform::COLORREF Get(int x, int y) const { return platform::GetPixel(hdc, x, y); }
    void Set(int x, int y, platform::COLORREF c) { platform::SetPixelV(hdc, x, y, c); }
    void Fill(platform::COLORREF c) {
        for (int y = 0; y < bitmap->height; ++y)
            for (int x = 0; x < bitmap->width; ++x) Set(x, y, c);
    }
    // Random colours from a small palette, so equal colours and pure black occur often.
    void Randomise(std::mt19937& rng) {
        static const platform::COLORREF palette[] = {
            platform::RGB(0, 0, 0),      platform::RGB(255, 255, 255), platform::RGB(12, 34, 56),
            platform::RGB(200, 10, 90),  platform::RGB(128, 128, 128), platform::RGB(1, 0, 0),
            platform::RGB(148, 190, 57), platform::RGB(0, 0, 255)};
        std::uniform_int_distribution<int> pick(0, 7);
        for (int y = 0; y < bitmap->height; ++y)
            for (int x = 0; x < bitmap->width; ++x) Set(x, y, palette[pick(rng)]);
    }
    int Width() const { return bitmap->width; }
    int Height() const { return bitmap->height; }

    platform::HDC hdc;
    platform::HBITMAP bitmap;

private:
    platform::HGDIOBJ old;
};

inline bool SamePixels(const Surface& a, const Surface& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Get(x, y) != b.Get(x, y)) return false;
    return true;
}

} // namespace testing_support
