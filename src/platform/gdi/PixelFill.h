// Clipped solid fills into a bitmap: the inner loop of every shape and of FillBox.
#pragma once

#include "platform/gdi/GdiObjects.h"

namespace platform {

// Fills x0 <= x < x1, y0 <= y < y1 with a colour (a monochrome bitmap takes its nearest bit),
// clipped to the bitmap. Records the rows it changed.
void FillRect(Bitmap& bitmap, int x0, int y0, int x1, int y1, COLORREF colour);

// One row, x0 <= x < x1; the caller records the rows it changed.
void FillSpan(Bitmap& bitmap, int y, int x0, int x1, COLORREF colour);

} // namespace platform
