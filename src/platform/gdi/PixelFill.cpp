#include "platform/gdi/PixelFill.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// The field is cleared every frame. On x86-64 the string store instruction fills memory at the
// speed memset reaches, whatever the colour; elsewhere a loop the compiler vectorises.
void Fill(std::uint32_t* out, std::size_t n, std::uint32_t value) {
#if defined(__x86_64__)
    if (n >= 64) {
        if ((reinterpret_cast<std::uintptr_t>(out) & 7) != 0) {
            *out++ = value;
            --n;
        }
        const std::uint64_t pair = (static_cast<std::uint64_t>(value) << 32) | value;
        std::size_t pairs = n / 2;
        void* dest = out;
        asm volatile("rep stosq" : "+D"(dest), "+c"(pairs) : "a"(pair) : "memory");
        out += (n / 2) * 2;
        n &= 1;
    }
#endif
    for (std::size_t i = 0; i < n; ++i) out[i] = value;
}

} // namespace

void FillSpan(Bitmap& bitmap, int y, int x0, int x1, COLORREF colour) {
    if (y < 0 || y >= bitmap.height) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, bitmap.width);
    if (x0 >= x1) return;
    if (bitmap.monochrome) {
        std::memset(bitmap.BitRow(y) + x0, ToBit(colour), static_cast<std::size_t>(x1 - x0));
    } else {
        Fill(bitmap.ColourRow(y) + x0, static_cast<std::size_t>(x1 - x0), ToPixel(colour));
    }
}

void FillRect(Bitmap& bitmap, int x0, int y0, int x1, int y1, COLORREF colour) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, bitmap.width);
    y1 = std::min(y1, bitmap.height);
    if (x0 >= x1 || y0 >= y1) return;
    if (!bitmap.monochrome && x0 == 0 && x1 == bitmap.width) {
        // Whole rows are one contiguous block: a single fill the compiler turns into wide
        // stores.
        Fill(bitmap.ColourRow(y0), static_cast<std::size_t>(y1 - y0) * bitmap.width,
             ToPixel(colour));
    } else {
        for (int y = y0; y < y1; ++y) FillSpan(bitmap, y, x0, x1, colour);
    }
    bitmap.Touch(y0, y1);
}

} // namespace platform
