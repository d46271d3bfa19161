// Pixels, rectangles, ellipses, polygons and lines, with GDI's edge rules: a shape's right and
// bottom edges are left out, a null pen fills one pixel less, a line leaves out its end point.
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelFill.h"
#include "platform/runtime/Rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

bool HasPen(const DeviceContext& dc) {
    return dc.pen->style != PS_NULL;
}
bool HasBrush(const DeviceContext& dc) {
    return !dc.brush->null;
}
int PenWidth(const DeviceContext& dc) {
    return std::max(dc.pen->width, 1);
}

void Normalise(int& a, int& b) {
    if (a > b) std::swap(a, b);
}

using Wide = __int128;

// Fills [x0, x1) x [y0, y1), given in 64 bits, cut to the bitmap first.
void FillRect64(Bitmap& bitmap, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                COLORREF colour) {
    const auto cut = [](std::int64_t v, int size) {
        return static_cast<int>(std::clamp<std::int64_t>(v, 0, size));
    };
    FillRect(bitmap, cut(x0, bitmap.width), cut(y0, bitmap.height), cut(x1, bitmap.width),
             cut(y1, bitmap.height), colour);
}

// The indices k of 0..count-1 whose coordinate origin + sign * k lies in [low, high].
void IndexRange(std::int64_t origin, int sign, std::int64_t low, std::int64_t high,
                std::int64_t count, std::int64_t& first, std::int64_t& last) {
    if (sign > 0) {
        first = low - origin;
        last = high - origin;
    } else {
        first = origin - high;
        last = origin - low;
    }
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, count - 1);
}

// Draws from (x0, y0) towards (x1, y1), leaving out the end point: a square dot of the pen's
// width, centred on each point of the Bresenham path, covering [x - (w-1)/2, x + w/2] on each
// axis.
void Line(Bitmap& bitmap, int x0, int y0, int x1, int y1, int width, COLORREF colour) {
    const std::int64_t w = std::max(width, 1);
    // Chosen: Very long lines. Only the steps whose dots reach the bitmap are worked out, from
    // the whole line's own walk, so a wild coordinate cannot stall a frame.
    // Mended: Extreme coordinates. The path is worked out in 64 bits; it is never cut and rounded
    // first, which would move the dots of a line with a far end off their place.
    const std::int64_t ax = x0, ay = y0, bx = x1, by = y1;
    // Mended: Huge pen widths. The dots are not drawn one by one: for each row of the bitmap the
    // steps whose dots cover it are worked out (a contiguous stretch of the walk), and the one
    // span they cover there is filled. The work is bounded by the rows the line reaches, not by
    // the pen's width or the line's length.
    const std::int64_t dx = ax < bx ? bx - ax : ax - bx, dy = ay < by ? by - ay : ay - by;
    if (dx == 0 && dy == 0) return;
    const bool xMajor = dx >= dy;
    // Step n (0 .. len - 1) of the walk lies at major a0 + sa * n and minor b0 + sb * j(n),
    // j(n) = floor((2 * rise * n + len) / (2 * len)): the points GDI's walk visits.
    const std::int64_t len = xMajor ? dx : dy, rise = xMajor ? dy : dx;
    const std::int64_t a0 = xMajor ? ax : ay, b0 = xMajor ? ay : ax;
    const int sa = (xMajor ? ax < bx : ay < by) ? 1 : -1;
    const int sb = (xMajor ? ay < by : ax < bx) ? 1 : -1;
    const std::int64_t lo = (w - 1) / 2, hi = w / 2;
    const auto minorAt = [&](std::int64_t n) {
        return static_cast<std::int64_t>((Wide{2} * rise * n + len) / (Wide{2} * len));
    };
    // The first step whose minor index is j.
    const auto runStart = [&](std::int64_t j) -> std::int64_t {
        if (j <= 0) return 0;
        if (rise == 0) return len;
        const Wide num = Wide{len} * (2 * j - 1), den = Wide{2} * rise;
        return static_cast<std::int64_t>((num + den - 1) / den);
    };
    // The steps whose dots reach [low, high] on the major or the minor axis.
    const auto stepsAlong = [&](bool major, std::int64_t low, std::int64_t high,
                                std::int64_t& first, std::int64_t& last) {
        if (major) {
            IndexRange(a0, sa, low - hi, high + lo, len, first, last);
            return;
        }
        std::int64_t j0 = 0, j1 = 0;
        IndexRange(b0, sb, low - hi, high + lo, rise + 1, j0, j1);
        if (j0 > j1) {
            first = 0;
            last = -1;
            return;
        }
        first = runStart(j0);
        last = std::min(runStart(j1 + 1) - 1, len - 1);
    };
    const auto xAt = [&](std::int64_t n) { return xMajor ? a0 + sa * n : b0 + sb * minorAt(n); };
    const auto yAt = [&](std::int64_t n) { return xMajor ? b0 + sb * minorAt(n) : a0 + sa * n; };

    // The steps whose dots reach the bitmap's columns, and the rows those dots reach.
    std::int64_t nFirst = 0, nLast = 0;
    stepsAlong(xMajor, 0, bitmap.width - 1, nFirst, nLast);
    if (nFirst > nLast) return;
    const std::int64_t yFrom = std::min(yAt(nFirst), yAt(nLast)) - lo;
    const std::int64_t yTo = std::max(yAt(nFirst), yAt(nLast)) + hi;
    const int top = static_cast<int>(std::clamp<std::int64_t>(yFrom, 0, bitmap.height));
    const int bottom = static_cast<int>(std::clamp<std::int64_t>(yTo + 1, 0, bitmap.height));
    for (int y = top; y < bottom; ++y) {
        std::int64_t n0 = 0, n1 = 0;
        stepsAlong(!xMajor, y, y, n0, n1);
        n0 = std::max(n0, nFirst);
        n1 = std::min(n1, nLast);
        if (n0 > n1) continue;
        const std::int64_t x0n = xAt(n0), x1n = xAt(n1);
        const std::int64_t left = std::min(x0n, x1n) - lo, right = std::max(x0n, x1n) + hi + 1;
        FillSpan(bitmap, y, static_cast<int>(std::clamp<std::int64_t>(left, 0, bitmap.width)),
                 static_cast<int>(std::clamp<std::int64_t>(right, 0, bitmap.width)), colour);
    }
    if (top < bottom) bitmap.Touch(top, bottom);
}

// Horizontal extent of the ellipse inscribed in [left, right) x [top, bottom) on row y:
// the pixels whose centres lie inside it.
bool EllipseRow(double left, double top, double right, double bottom, double y, int& x0, int& x1) {
    const double a = (right - left) / 2, b = (bottom - top) / 2;
    if (a <= 0 || b <= 0) return false;
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double v = (y + 0.5 - cy) / b;
    if (v * v > 1) return false;
    const double half = a * std::sqrt(1 - v * v);
    x0 = std::max(static_cast<int>(std::ceil(cx - half - 0.5)), static_cast<int>(left));
    x1 = std::min(static_cast<int>(std::floor(cx + half - 0.5)) + 1, static_cast<int>(right));
    return x0 < x1;
}

} // namespace

COLORREF GetPixel(HDC hdc, int x, int y) {
    if (hdc == nullptr) return CLR_INVALID;
    const Bitmap& b = *hdc->bitmap;
    if (hdc->screen || x < 0 || y < 0 || x >= b.width || y >= b.height) return CLR_INVALID;
    if (b.monochrome) return b.BitRow(y)[x] ? RGB(255, 255, 255) : RGB(0, 0, 0);
    return FromPixel(b.ColourRow(y)[x]);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF colour) {
    if (hdc == nullptr) return 0;
    Bitmap& b = *hdc->bitmap;
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) return 0;
    FillSpan(b, y, x, x + 1, colour);
    b.Touch(y, y + 1);
    return 1;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    if (hdc == nullptr) return 0;
    Normalise(left, right);
    Normalise(top, bottom);
    Bitmap& b = *hdc->bitmap;
    // Mended: Extreme coordinates. The edges are worked out in 64 bits.
    if (!HasPen(*hdc)) {
        if (HasBrush(*hdc))
            FillRect64(b, left, top, std::int64_t{right} - 1, std::int64_t{bottom} - 1,
                       hdc->brush->colour);
        return 1;
    }
    // Chosen: Wide pens are centred on the outline through the outermost pixels, as GDI's
    // geometric pens are.
    const std::int64_t w = PenWidth(*hdc);
    const std::int64_t l = left, t = top, r = right, bt = bottom;
    const std::int64_t ox0 = l - (w - 1) / 2, oy0 = t - (w - 1) / 2;
    const std::int64_t ox1 = r + w / 2, oy1 = bt + w / 2;
    const std::int64_t ix0 = l + w / 2 + 1, iy0 = t + w / 2 + 1;
    const std::int64_t ix1 = r - 1 - (w - 1) / 2, iy1 = bt - 1 - (w - 1) / 2;
    if (HasBrush(*hdc)) FillRect64(b, ix0, iy0, ix1, iy1, hdc->brush->colour);
    const COLORREF pen = hdc->pen->colour;
    if (ix0 >= ix1 || iy0 >= iy1) {
        FillRect64(b, ox0, oy0, ox1, oy1, pen);
        return 1;
    }
    FillRect64(b, ox0, oy0, ox1, iy0, pen);
    FillRect64(b, ox0, iy1, ox1, oy1, pen);
    FillRect64(b, ox0, iy0, ix0, iy1, pen);
    FillRect64(b, ix1, iy0, ox1, iy1, pen);
    return 1;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    if (hdc == nullptr) return 0;
    Normalise(left, right);
    Normalise(top, bottom);
    Bitmap& b = *hdc->bitmap;
    const bool pen = HasPen(*hdc);
    // Mended: Extreme coordinates. The edges and the pen's reach are worked out in 64 bits.
    std::int64_t right64 = right, bottom64 = bottom;
    if (!pen) {
        --right64;
        --bottom64;
    }
    // The pen covers the shape's pixels within its width of the outside, counted along rows
    // and columns; the brush fills the rest. A row's extent narrows with its distance from the
    // centre, so of the rows within the pen's width above and below, the two farthest decide.
    const std::int64_t w = pen ? PenWidth(*hdc) : 0;
    const double l = left, t = top, r = static_cast<double>(right64),
                 bt = static_cast<double>(bottom64);
    for (int y = std::max(top, 0); y < std::min<std::int64_t>(bottom64, b.height); ++y) {
        int x0 = 0, x1 = 0;
        if (!EllipseRow(l, t, r, bt, y, x0, x1)) continue;
        std::int64_t i0 = x0 + w, i1 = x1 - w;
        if (w > 0 && i0 < i1) {
            for (const std::int64_t row : {y - w, y + w}) {
                int r0 = 0, r1 = 0;
                if (!EllipseRow(l, t, r, bt, static_cast<double>(row), r0, r1)) {
                    i1 = i0;
                    break;
                }
                i0 = std::max<std::int64_t>(i0, r0);
                i1 = std::min<std::int64_t>(i1, r1);
            }
        }
        if (i0 >= i1) i0 = i1 = x0;
        if (HasBrush(*hdc)) FillSpan(b, y, Clamp32(i0), Clamp32(i1), hdc->brush->colour);
        if (pen) {
            FillSpan(b, y, x0, Clamp32(i0), hdc->pen->colour);
            FillSpan(b, y, Clamp32(std::max(i1, i0)), x1, hdc->pen->colour);
        }
    }
    b.Touch(top, Clamp32(bottom64));
    return 1;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    if (hdc == nullptr || points == nullptr || count < 2) return 0;
    Bitmap& b = *hdc->bitmap;
    if (HasBrush(*hdc)) {
        // Alternate filling: a pixel is inside when a ray from its centre crosses the outline
        // an odd number of times.
        int top = points[0].y, bottom = points[0].y;
        for (int i = 1; i < count; ++i) {
            top = std::min(top, points[i].y);
            bottom = std::max(bottom, points[i].y);
        }
        std::vector<double> crossings;
        for (int y = std::max(top, 0); y < std::min(bottom, b.height); ++y) {
            const double cy = y + 0.5;
            crossings.clear();
            for (int i = 0; i < count; ++i) {
                const POINT& p = points[i];
                const POINT& q = points[(i + 1) % count];
                if ((p.y <= cy) == (q.y <= cy)) continue;
                // Mended: Extreme coordinates. The edge's run and rise are taken in floating point.
                const double run = static_cast<double>(q.x) - p.x;
                const double rise = static_cast<double>(q.y) - p.y;
                crossings.push_back(p.x + (cy - p.y) * run / rise);
            }
            std::sort(crossings.begin(), crossings.end());
            const auto column = [&](double x) {
                return static_cast<int>(std::clamp(std::ceil(x - 0.5), -1.0, b.width + 1.0));
            };
            for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
                FillSpan(b, y, column(crossings[k]), column(crossings[k + 1]), hdc->brush->colour);
        }
        b.Touch(top, bottom);
    }
    if (HasPen(*hdc)) {
        for (int i = 0; i < count; ++i) {
            const POINT& p = points[i];
            const POINT& q = points[(i + 1) % count];
            Line(b, p.x, p.y, q.x, q.y, PenWidth(*hdc), hdc->pen->colour);
        }
    }
    return 1;
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
    if (hdc == nullptr) return 0;
    if (previous != nullptr) *previous = hdc->position;
    hdc->position = POINT{x, y};
    return 1;
}

BOOL LineTo(HDC hdc, int x, int y) {
    if (hdc == nullptr) return 0;
    if (HasPen(*hdc))
        Line(*hdc->bitmap, hdc->position.x, hdc->position.y, x, y, PenWidth(*hdc),
             hdc->pen->colour);
    hdc->position = POINT{x, y};
    return 1;
}

} // namespace platform
