// Blits and shapes at the ends of the 32-bit range: no overflow, the pixels a sound reading of
// the coordinates gives, and pens of any width drawn in time bounded by the bitmap. Lines are held
// to the dots of the whole, uncut line (walked step by step, or for ends far apart found from the
// line's equation near the bitmap); ellipses to the row-by-row algorithm they replaced.
#include "Surface.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace platform;
using testing_support::SamePixels;
using testing_support::Surface;

namespace {

constexpr int kMin = INT_MIN;
constexpr int kMax = INT_MAX;
const int kExtremes[] = {kMin, kMin + 1, -1000000000, -70000,     -1,       0,
                         1,    5,        70000,       1000000000, kMax - 1, kMax};

// --- References that draw the plain way -------------------------------------------------

void ReferencePenDot(Surface& s, int x, int y, int width, COLORREF colour) {
    const int x0 = x - (width - 1) / 2, y0 = y - (width - 1) / 2;
    for (int r = std::max(y0, 0); r < std::min(y0 + width, s.Height()); ++r)
        for (int c = std::max(x0, 0); c < std::min(x0 + width, s.Width()); ++c) s.Set(c, r, colour);
}

// Bresenham's walk over the whole line, with a square dot at every point but the last: nothing
// is cut away first, so every step is taken and only the dots' pixels outside the surface are
// dropped. For lines of moderate length.
void WalkedLine(Surface& s, int x0, int y0, int x1, int y1, int width, COLORREF colour) {
    width = std::max(width, 1);
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
        ReferencePenDot(s, x, y, width, colour);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

// The same line for ends anywhere in the 32-bit range, from the line's own equation instead of
// a walk: step n lies n along the longer axis from the start and, on the other, at the whole
// number nearest to rise * n / length (a half rounding away from the start), as the walk puts
// it. Only the steps whose dots can reach the surface along the longer axis are looked at.
void EquationLine(Surface& s, int x0, int y0, int x1, int y1, int width, COLORREF colour) {
    using Wide = __int128;
    const std::int64_t w = std::max(width, 1), lo = (w - 1) / 2, hi = w / 2;
    const std::int64_t dx = std::abs(std::int64_t{x1} - x0), dy = std::abs(std::int64_t{y1} - y0);
    const bool xMajor = dx >= dy;
    const std::int64_t length = xMajor ? dx : dy, rise = xMajor ? dy : dx;
    if (length == 0) return;
    const std::int64_t major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
    const int majorStep = (xMajor ? x0 < x1 : y0 < y1) ? 1 : -1;
    const int minorStep = (xMajor ? y0 < y1 : x0 < x1) ? 1 : -1;
    const std::int64_t extent = xMajor ? s.Width() : s.Height();
    // The dot at major coordinate m covers m - lo .. m + hi: m must lie in -hi .. extent-1+lo.
    std::int64_t first = majorStep > 0 ? -hi - major0 : major0 - (extent - 1 + lo);
    std::int64_t last = majorStep > 0 ? extent - 1 + lo - major0 : major0 + hi;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, length - 1);
    for (std::int64_t n = first; n <= last; ++n) {
        const auto j =
            static_cast<std::int64_t>((Wide{2} * rise * n + length) / (Wide{2} * length));
        const std::int64_t major = major0 + majorStep * n, minor = minor0 + minorStep * j;
        const std::int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
        for (std::int64_t r = std::max<std::int64_t>(y - lo, 0);
             r <= std::min<std::int64_t>(y + hi, s.Height() - 1); ++r)
            for (std::int64_t c = std::max<std::int64_t>(x - lo, 0);
                 c <= std::min<std::int64_t>(x + hi, s.Width() - 1); ++c)
                s.Set(static_cast<int>(c), static_cast<int>(r), colour);
    }
}

bool ReferenceEllipseRow(double left, double top, double right, double bottom, int y, int& x0,
                         int& x1) {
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

void Span(Surface& s, int y, int x0, int x1, COLORREF colour) {
    for (int x = std::max(x0, 0); x < std::min(x1, s.Width()); ++x) s.Set(x, y, colour);
}

// The ellipse with a pen that looks at every row within its width, for small coordinates.
void ReferenceEllipse(Surface& s, int left, int top, int right, int bottom, int width, COLORREF pen,
                      COLORREF brush) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const int w = std::max(width, 1);
    for (int y = std::max(top, 0); y < std::min(bottom, s.Height()); ++y) {
        int x0 = 0, x1 = 0;
        if (!ReferenceEllipseRow(left, top, right, bottom, y, x0, x1)) continue;
        int i0 = x0 + w, i1 = x1 - w;
        for (int k = 1; k <= w && i0 < i1; ++k) {
            for (const int row : {y - k, y + k}) {
                int r0 = 0, r1 = 0;
                if (!ReferenceEllipseRow(left, top, right, bottom, row, r0, r1)) {
                    i1 = i0;
                    break;
                }
                i0 = std::max(i0, r0);
                i1 = std::min(i1, r1);
            }
        }
        if (i0 >= i1) i0 = i1 = x0;
        Span(s, y, i0, i1, brush);
        Span(s, y, x0, i0, pen);
        Span(s, y, std::max(i1, i0), x1, pen);
    }
}

// --- Helpers -------------------------------------------------------------------------------

// Selects a solid pen and brush into a context for one scope.
class Tools {
public:
    Tools(HDC hdc, int style, int width, COLORREF pen, COLORREF brush) : hdc_(hdc) {
        pen_ = CreatePen(style, width, pen);
        brush_ = CreateSolidBrush(brush);
        oldPen_ = SelectObject(hdc, pen_);
        oldBrush_ = SelectObject(hdc, brush_);
    }
    ~Tools() {
        SelectObject(hdc_, oldPen_);
        SelectObject(hdc_, oldBrush_);
        DeleteObject(pen_);
        DeleteObject(brush_);
    }
    Tools(const Tools&) = delete;
    Tools& operator=(const Tools&) = delete;

private:
    HDC hdc_;
    HPEN pen_;
    HBRUSH brush_;
    HGDIOBJ oldPen_, oldBrush_;
};

void DrawLine(Surface& s, int x0, int y0, int x1, int y1, int width, COLORREF colour) {
    const Tools tools(s.hdc, PS_SOLID, width, colour, colour);
    MoveToEx(s.hdc, x0, y0, nullptr);
    LineTo(s.hdc, x1, y1);
}

int CountColour(const Surface& s, COLORREF colour) {
    int n = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) n += s.Get(x, y) == colour;
    return n;
}

// --- Lines -----------------------------------------------------------------------------------

// A line whose ends lie far outside the bitmap is cut before it is drawn; what it draws must
// still be exactly the dots of the whole line.
TEST(ExtremeLines, MatchTheWholeWalkOnRandomLinesAndWidths) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> near(-40, 80), far(-400, 400), farther(-30000, 30000),
        widths(-2, 30);
    for (int trial = 0; trial < 1500; ++trial) {
        const bool mono = trial % 5 == 0;
        Surface got(37, 29, mono), walked(37, 29, mono), equation(37, 29, mono);
        auto& pick = trial % 3 == 0 ? far : trial % 3 == 1 ? near : farther;
        // One end near the bitmap, so that most of the far lines cross it.
        const int x0 = near(rng), y0 = near(rng), x1 = pick(rng), y1 = pick(rng);
        const int width =
            trial % 4 == 0 ? std::uniform_int_distribution<int>(1, 90)(rng) : widths(rng);
        const COLORREF colour = RGB(200, 210, 220);
        DrawLine(got, x0, y0, x1, y1, width, colour);
        WalkedLine(walked, x0, y0, x1, y1, width, colour);
        EquationLine(equation, x0, y0, x1, y1, width, colour);
        ASSERT_TRUE(SamePixels(got, walked))
            << "(" << x0 << "," << y0 << ") to (" << x1 << "," << y1 << ") width " << width;
        // The equation stands in for the walk where a walk would take too long.
        ASSERT_TRUE(SamePixels(equation, walked))
            << "(" << x0 << "," << y0 << ") to (" << x1 << "," << y1 << ") width " << width;
    }
}

TEST(ExtremeLines, LinesAcrossTheWholeRangeDrawTheirOwnDotsOnTheBitmap) {
    std::mt19937 rng(19);
    std::uniform_int_distribution<int> near(-20, 60), any(kMin, kMax), half(-(1 << 30), 1 << 30),
        widths(1, 40);
    const COLORREF colour = RGB(90, 80, 70);
    const auto check = [&](int x0, int y0, int x1, int y1, int width) {
        Surface got(41, 31), want(41, 31);
        DrawLine(got, x0, y0, x1, y1, width, colour);
        EquationLine(want, x0, y0, x1, y1, width, colour);
        return SamePixels(got, want);
    };
    for (int trial = 0; trial < 1500; ++trial) {
        int x0 = near(rng), y0 = near(rng), x1 = any(rng), y1 = any(rng);
        if (trial % 2 == 0) {
            // Both ends far away, on either side of a point near the bitmap.
            const int cx = x0, cy = y0, fx = half(rng), fy = half(rng);
            x0 = 2 * cx - fx;
            y0 = 2 * cy - fy;
            x1 = fx;
            y1 = fy;
        }
        const int width = widths(rng);
        ASSERT_TRUE(check(x0, y0, x1, y1, width))
            << "(" << x0 << "," << y0 << ") to (" << x1 << "," << y1 << ") width " << width;
    }
    for (const int a : kExtremes)
        for (const int b : kExtremes)
            for (const int width : {1, 3}) {
                EXPECT_TRUE(check(a, b, b, a, width)) << a << "," << b << " width " << width;
                EXPECT_TRUE(check(a, a, b, b, width)) << a << "," << b << " width " << width;
                EXPECT_TRUE(check(a, 15, b, 16, width)) << a << "," << b << " width " << width;
            }
}

TEST(ExtremeLines, EndsAtTheEdgesOfTheRangeDrawWhatCrossesTheBitmap) {
    // A horizontal line through the whole range crosses every column of its row.
    Surface s(20, 10);
    DrawLine(s, kMin, 4, kMax, 4, 1, RGB(255, 0, 0));
    for (int x = 0; x < 20; ++x) EXPECT_EQ(s.Get(x, 4), RGB(255, 0, 0)) << x;
    EXPECT_EQ(CountColour(s, RGB(255, 0, 0)), 20);
}

TEST(ExtremeLines, AHugePenFillsWhatItCoversWithoutWalkingItsWidth) {
    const auto start = std::chrono::steady_clock::now();
    // Centred on the bitmap, the largest pen covers all of it.
    Surface s(64, 48);
    DrawLine(s, 10, 10, 11, 10, kMax, RGB(9, 9, 9));
    EXPECT_EQ(CountColour(s, RGB(9, 9, 9)), 64 * 48);
    // Far above the bitmap, a pen whose lower half just reaches row 0 paints only that row...
    Surface edge(64, 48);
    const int y = -(kMax / 2); // the dot covers y - (w-1)/2 .. y + w/2, and w/2 = kMax/2
    DrawLine(edge, kMin, y, kMax, y, kMax, RGB(9, 9, 9));
    EXPECT_EQ(CountColour(edge, RGB(9, 9, 9)), 64);
    for (int x = 0; x < 64; ++x) EXPECT_EQ(edge.Get(x, 0), RGB(9, 9, 9));
    // ... and one row higher it paints nothing.
    Surface none(64, 48);
    DrawLine(none, kMin, y - 1, kMax, y - 1, kMax, RGB(9, 9, 9));
    EXPECT_EQ(CountColour(none, RGB(9, 9, 9)), 0);
    // A diagonal of huge pens along the range's corners.
    for (const int a : kExtremes) {
        Surface d(16, 16);
        DrawLine(d, a, kMin, kMax, a, kMax - 7, RGB(9, 9, 9));
        DrawLine(d, kMin, kMin, kMax, kMax, 1 << 30, RGB(9, 9, 9));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// --- Rectangles, ellipses, polygons ----------------------------------------------------------

TEST(ExtremeShapes, RectanglesReachingTheRangesEndsCoverTheirPartOfTheBitmap) {
    Surface s(10, 10);
    {
        const Tools tools(s.hdc, PS_NULL, 1, 0, RGB(5, 5, 5));
        Rectangle(s.hdc, kMin, kMin, kMin, kMin); // right - 1 of the smallest number
        EXPECT_EQ(CountColour(s, RGB(5, 5, 5)), 0);
        Rectangle(s.hdc, 3, 4, kMax, kMax);
        EXPECT_EQ(CountColour(s, RGB(5, 5, 5)), 7 * 6);
    }
    for (const int width : {1, 2, 7, kMax}) {
        Surface t(10, 10);
        const Tools tools(t.hdc, PS_SOLID, width, RGB(1, 1, 1), RGB(2, 2, 2));
        for (const int a : kExtremes)
            for (const int b : kExtremes) Rectangle(t.hdc, a, b, b, a);
    }
    // A pen as wide as the range around a small box covers the whole bitmap with its colour.
    Surface wide(10, 10);
    const Tools tools(wide.hdc, PS_SOLID, kMax, RGB(1, 1, 1), RGB(2, 2, 2));
    Rectangle(wide.hdc, 2, 2, 5, 5);
    EXPECT_EQ(CountColour(wide, RGB(1, 1, 1)), 100);
}

TEST(ExtremeShapes, EllipsesMatchRowByRowDrawingAndTakeAnyCoordinates) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(-20, 60), widths(1, 25);
    for (int trial = 0; trial < 1500; ++trial) {
        Surface got(41, 37), want(41, 37);
        const int l = coord(rng), t = coord(rng), r = coord(rng), b = coord(rng);
        const int w = widths(rng);
        {
            const Tools tools(got.hdc, PS_SOLID, w, RGB(7, 7, 7), RGB(8, 8, 8));
            Ellipse(got.hdc, l, t, r, b);
        }
        ReferenceEllipse(want, l, t, r, b, w, RGB(7, 7, 7), RGB(8, 8, 8));
        ASSERT_TRUE(SamePixels(got, want)) << l << "," << t << "," << r << "," << b << " w" << w;
    }
    for (const int style : {PS_SOLID, PS_NULL})
        for (const int width : {1, 9, kMax}) {
            Surface s(12, 12);
            const Tools tools(s.hdc, style, width, RGB(7, 7, 7), RGB(8, 8, 8));
            for (const int a : kExtremes)
                for (const int b : kExtremes) {
                    Ellipse(s.hdc, a, b, b, a);
                    Ellipse(s.hdc, a, a, b, b);
                }
        }
    // An ellipse over the whole range covers a small bitmap near its centre.
    Surface s(12, 12);
    const Tools tools(s.hdc, PS_NULL, 1, 0, RGB(8, 8, 8));
    Ellipse(s.hdc, kMin, kMin, kMax, kMax);
    EXPECT_EQ(CountColour(s, RGB(8, 8, 8)), 144);
}

TEST(ExtremeShapes, PolygonsWithPointsAtTheRangesEnds) {
    Surface s(16, 16);
    const Tools tools(s.hdc, PS_NULL, 1, 0, RGB(3, 3, 3));
    const POINT square[] = {{kMin, kMin}, {kMax, kMin}, {kMax, kMax}, {kMin, kMax}};
    Polygon(s.hdc, square, 4);
    EXPECT_EQ(CountColour(s, RGB(3, 3, 3)), 256);
    for (const int a : kExtremes)
        for (const int b : kExtremes) {
            const POINT p[] = {{a, b}, {b, a}, {a, a}, {5, b}};
            Polygon(s.hdc, p, 4);
        }
}

// --- Blits -----------------------------------------------------------------------------------

TEST(ExtremeBlits, OriginsAndSizesAtTheRangesEndsCutCleanly) {
    for (const bool fast : {true, false}) {
        SetRasterFastPaths(fast);
        Surface src(9, 7), dest(11, 8);
        std::mt19937 rng(3);
        src.Randomise(rng);
        for (const int a : kExtremes)
            for (const int b : kExtremes) {
                BitBlt(dest.hdc, a, b, b, a, src.hdc, a, b, SRCCOPY);
                BitBlt(dest.hdc, a, 0, kMax, kMax, src.hdc, b, 0, SRCAND);
                BitBlt(dest.hdc, 0, a, b, kMax, nullptr, a, b, BLACKNESS);
                BitBlt(dest.hdc, a, b, a, b, src.hdc, kMin, kMin, PATINVERT);
                StretchBlt(dest.hdc, a, b, b, a, src.hdc, a, b, b, a, SRCCOPY);
                StretchBlt(dest.hdc, 0, 0, a, b, src.hdc, 0, 0, b, a, SRCPAINT);
                StretchBlt(dest.hdc, a, 0, kMin, 8, src.hdc, b, 0, kMin, 7, SRCCOPY);
                MaskedBitBlt(dest.hdc, a, b, b, a, src.hdc, src.hdc, a, b);
            }
        SetRasterFastPaths(true);
    }
}

TEST(ExtremeBlits, ACopyFromTheFarLeftLandsOnlyWhereTheSourceIs) {
    Surface src(4, 3), dest(6, 5);
    src.Fill(RGB(1, 2, 3));
    dest.Fill(RGB(9, 9, 9));
    // The destination starts at the smallest number: the part that lands needs source columns
    // beyond 2^31, which the source does not have.
    BitBlt(dest.hdc, kMin, 0, kMax, 3, src.hdc, 0, 0, SRCCOPY);
    EXPECT_EQ(CountColour(dest, RGB(9, 9, 9)), 30);
    // A source origin at the smallest number is cut the same way.
    BitBlt(dest.hdc, 0, 0, kMax, 3, src.hdc, kMin, 0, SRCCOPY);
    EXPECT_EQ(CountColour(dest, RGB(9, 9, 9)), 30);
    // Without a source, a fill from the smallest number over the whole range covers all.
    BitBlt(dest.hdc, kMin, kMin, kMax, kMax, nullptr, kMin, kMin, BLACKNESS);
    EXPECT_EQ(CountColour(dest, RGB(9, 9, 9)), 30); // kMin + kMax = -1: nothing reaches 0
    BitBlt(dest.hdc, -5, -5, kMax, kMax, nullptr, kMin, kMin, BLACKNESS);
    EXPECT_EQ(CountColour(dest, RGB(0, 0, 0)), 30);
}

TEST(ExtremeBlits, MirroringTheSmallestSizeStretchesWithoutOverflow) {
    Surface src(4, 4), dest(8, 8);
    src.Fill(RGB(1, 2, 3));
    dest.Fill(RGB(9, 9, 9));
    // A destination of -2^31 columns, mirrored, ends at x = 7: the 4 source columns spread over
    // 2^31 destination columns, and the 8 visible ones, at the mirrored start, all show source
    // column 0; the rows show the source's 4 rows doubled.
    StretchBlt(dest.hdc, 7, 0, kMin, 8, src.hdc, 0, 0, 4, 4, SRCCOPY);
    EXPECT_EQ(CountColour(dest, RGB(1, 2, 3)), 64);
    dest.Fill(RGB(9, 9, 9));
    StretchBlt(dest.hdc, 0, 0, 8, 8, src.hdc, kMax, kMax, kMin, kMin, SRCCOPY);
    EXPECT_EQ(CountColour(dest, RGB(9, 9, 9)), 64); // samples far outside the source
}

} // namespace
