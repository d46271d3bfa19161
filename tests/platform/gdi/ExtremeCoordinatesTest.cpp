// Blits and shapes at the ends of the 32-bit range: no overflow, the pixels a sound reading of
// the coordinates gives, and pens of any width drawn in time bounded by the bitmap. Lines and
// ellipses are also held to the pixels of the plain dot-by-dot and row-by-row algorithms they
// replaced, kept here as references.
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

// --- The algorithms the drawing code used before, as references -------------------------

void ReferencePenDot(Surface& s, int x, int y, int width, COLORREF colour) {
    const int x0 = x - (width - 1) / 2, y0 = y - (width - 1) / 2;
    for (int r = y0; r < y0 + width; ++r)
        for (int c = x0; c < x0 + width; ++c) s.Set(c, r, colour);
}

bool ReferenceClip(double& x0, double& y0, double& x1, double& y1, double lo, double hiX,
                   double hiY) {
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - lo, hiX - x0, y0 - lo, hiY - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const double sx = x0, sy = y0;
    x0 = sx + t0 * dx;
    y0 = sy + t0 * dy;
    x1 = sx + t1 * dx;
    y1 = sy + t1 * dy;
    return true;
}

// Bresenham's walk with a square dot at every point but the last, for small coordinates.
void ReferenceLine(Surface& s, int x0, int y0, int x1, int y1, int width, COLORREF colour) {
    width = std::max(width, 1);
    const int margin = width + 2;
    const auto far = [&](int x, int y) {
        return x < -margin || y < -margin || x > s.Width() + margin || y > s.Height() + margin;
    };
    if (far(x0, y0) || far(x1, y1)) {
        double ax = x0, ay = y0, bx = x1, by = y1;
        if (!ReferenceClip(ax, ay, bx, by, -margin, s.Width() + margin, s.Height() + margin))
            return;
        x0 = static_cast<int>(std::lround(ax));
        y0 = static_cast<int>(std::lround(ay));
        x1 = static_cast<int>(std::lround(bx));
        y1 = static_cast<int>(std::lround(by));
    }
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

TEST(ExtremeLines, MatchDotByDotDrawingOnRandomLinesAndWidths) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> near(-40, 80), far(-400, 400), widths(-2, 30);
    for (int trial = 0; trial < 1500; ++trial) {
        const bool mono = trial % 5 == 0;
        Surface got(37, 29, mono), want(37, 29, mono);
        auto& pick = trial % 3 == 0 ? far : near;
        const int x0 = pick(rng), y0 = pick(rng), x1 = pick(rng), y1 = pick(rng);
        const int width =
            trial % 4 == 0 ? std::uniform_int_distribution<int>(1, 90)(rng) : widths(rng);
        const COLORREF colour = RGB(200, 210, 220);
        DrawLine(got, x0, y0, x1, y1, width, colour);
        ReferenceLine(want, x0, y0, x1, y1, width, colour);
        ASSERT_TRUE(SamePixels(got, want))
            << "(" << x0 << "," << y0 << ") to (" << x1 << "," << y1 << ") width " << width;
    }
}

TEST(ExtremeLines, EndsAtTheEdgesOfTheRangeDrawWhatCrossesTheBitmap) {
    // A horizontal line through the whole range crosses every column of its row.
    Surface s(20, 10);
    DrawLine(s, kMin, 4, kMax, 4, 1, RGB(255, 0, 0));
    for (int x = 0; x < 20; ++x) EXPECT_EQ(s.Get(x, 4), RGB(255, 0, 0)) << x;
    EXPECT_EQ(CountColour(s, RGB(255, 0, 0)), 20);
    // Every pairing of extreme ends draws without overflowing, whatever it draws.
    for (const int a : kExtremes)
        for (const int b : kExtremes) {
            Surface t(8, 8);
            DrawLine(t, a, b, b, a, 3, RGB(1, 2, 3));
            DrawLine(t, a, a, b, b, 1, RGB(1, 2, 3));
        }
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
