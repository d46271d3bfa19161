/*
 * Fills one-colour spans and rectangles, clipped to the bitmap, in either its monochrome or its
 * colour rows. Only FillRect calls Touch, once for the whole clipped band; FillSpan changes pixels
 * without it.
 */
#include "platform/PixelFill.h"

#include <algorithm>
#include <cstring>

namespace platform {

// x1 is exclusive: on a bitmap 10 wide, -3 to 4 fills columns 0 to 3.
void FillSpan(Bitmap& bitmap, int y, int x0, int x1, COLORREF colour) {
    if (y < 0 || y >= bitmap.height) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, bitmap.width);
    if (x0 >= x1) return;
    if (bitmap.monochrome) {
        std::memset(bitmap.BitRow(y) + x0, ToBit(colour), static_cast<std::size_t>(x1 - x0));
    } else {
        std::fill(bitmap.ColourRow(y) + x0, bitmap.ColourRow(y) + x1, ToPixel(colour));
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
        std::fill(bitmap.ColourRow(y0), bitmap.ColourRow(y1), ToPixel(colour));
    } else {
        for (int y = y0; y < y1; ++y) FillSpan(bitmap, y, x0, x1, colour);
    }
    bitmap.Touch(y0, y1);
}

} // namespace platform
