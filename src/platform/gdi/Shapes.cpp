// Pixels, rectangles, ellipses, polygons and lines, with GDI's edge rules: a shape's right and
// bottom edges are left out, a null pen fills one pixel less, a line leaves out its end point.
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelFill.h"

#include <algorithm>
#include <cmath>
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

// A square dot of the pen's width centred on (x, y).
void PenDot(Bitmap& bitmap, int x, int y, int width, COLORREF colour) {
    const int x0 = x - (width - 1) / 2, y0 = y - (width - 1) / 2;
    for (int r = y0; r < y0 + width; ++r) FillSpan(bitmap, r, x0, x0 + width, colour);
}

// Cuts a line to the box [lo, hi] on both axes (Liang-Barsky); false when nothing is left.
bool ClipLine(double& x0, double& y0, double& x1, double& y1, double loX, double loY, double hiX,
              double hiY) {
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - loX, hiX - x0, y0 - loY, hiY - y0};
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

// Draws from (x0, y0) towards (x1, y1), leaving out the end point.
void Line(Bitmap& bitmap, int x0, int y0, int x1, int y1, int width, COLORREF colour) {
    // Chosen: Very long lines are cut to the bitmap's neighbourhood first, so that a wild
    // coordinate cannot make the loop below run for billions of steps.
    const int margin = width + 2;
    const auto far = [&](int x, int y) {
        return x < -margin || y < -margin || x > bitmap.width + margin ||
               y > bitmap.height + margin;
    };
    if (far(x0, y0) || far(x1, y1)) {
        double ax = x0, ay = y0, bx = x1, by = y1;
        if (!ClipLine(ax, ay, bx, by, -margin, -margin, bitmap.width + margin,
                      bitmap.height + margin))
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
    int top = y0, bottom = y0;
    while (x != x1 || y != y1) {
        PenDot(bitmap, x, y, width, colour);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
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
    bitmap.Touch(top - width, bottom + width + 1);
}

// Horizontal extent of the ellipse inscribed in [left, right) x [top, bottom) on row y:
// the pixels whose centres lie inside it.
bool EllipseRow(double left, double top, double right, double bottom, int y, int& x0, int& x1) {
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
    if (!HasPen(*hdc)) {
        if (HasBrush(*hdc)) FillRect(b, left, top, right - 1, bottom - 1, hdc->brush->colour);
        return 1;
    }
    // Chosen: Wide pens are centred on the outline through the outermost pixels, as GDI's
    // geometric pens are.
    const int w = PenWidth(*hdc);
    const int ox0 = left - (w - 1) / 2, oy0 = top - (w - 1) / 2;
    const int ox1 = right + w / 2, oy1 = bottom + w / 2;
    const int ix0 = left + w / 2 + 1, iy0 = top + w / 2 + 1;
    const int ix1 = right - 1 - (w - 1) / 2, iy1 = bottom - 1 - (w - 1) / 2;
    if (HasBrush(*hdc)) FillRect(b, ix0, iy0, ix1, iy1, hdc->brush->colour);
    const COLORREF pen = hdc->pen->colour;
    if (ix0 >= ix1 || iy0 >= iy1) {
        FillRect(b, ox0, oy0, ox1, oy1, pen);
        return 1;
    }
    FillRect(b, ox0, oy0, ox1, iy0, pen);
    FillRect(b, ox0, iy1, ox1, oy1, pen);
    FillRect(b, ox0, iy0, ix0, iy1, pen);
    FillRect(b, ix1, iy0, ox1, iy1, pen);
    return 1;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    if (hdc == nullptr) return 0;
    Normalise(left, right);
    Normalise(top, bottom);
    Bitmap& b = *hdc->bitmap;
    const bool pen = HasPen(*hdc);
    if (!pen) {
        --right;
        --bottom;
    }
    // The pen covers the shape's pixels within its width of the outside, counted along rows
    // and columns; the brush fills the rest.
    const int w = pen ? PenWidth(*hdc) : 0;
    for (int y = std::max(top, 0); y < std::min(bottom, b.height); ++y) {
        int x0 = 0, x1 = 0;
        if (!EllipseRow(left, top, right, bottom, y, x0, x1)) continue;
        int i0 = x0 + w, i1 = x1 - w;
        for (int k = 1; k <= w && i0 < i1; ++k) {
            for (const int row : {y - k, y + k}) {
                int r0 = 0, r1 = 0;
                if (!EllipseRow(left, top, right, bottom, row, r0, r1)) {
                    i1 = i0;
                    break;
                }
                i0 = std::max(i0, r0);
                i1 = std::min(i1, r1);
            }
        }
        if (i0 >= i1) i0 = i1 = x0;
        if (HasBrush(*hdc)) FillSpan(b, y, i0, i1, hdc->brush->colour);
        if (pen) {
            FillSpan(b, y, x0, i0, hdc->pen->colour);
            FillSpan(b, y, std::max(i1, i0), x1, hdc->pen->colour);
        }
    }
    b.Touch(top, bottom);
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
                crossings.push_back(p.x +
                                    (cy - p.y) * (q.x - p.x) / static_cast<double>(q.y - p.y));
            }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
                FillSpan(b, y, static_cast<int>(std::ceil(crossings[k] - 0.5)),
                         static_cast<int>(std::ceil(crossings[k + 1] - 0.5)), hdc->brush->colour);
            }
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
