/*
 * Draws shapes and text through GDI into a 32-bit memory bitmap and reads pixels straight back
 * from it. Shapes share one helper that selects a pen and brush for a single call. Text is drawn
 * on a scratch canvas first, then blended pixel by pixel into the real one, and coloured spans are
 * laid out with it.
 */
#include "Canvas.h"

#include "platform/gdi/GdiOwner.h"
#include "platform/text/Text.h"

#include <cstring>
#include <stdexcept>

namespace content {

using namespace platform;

namespace {

GdiPtr<Font> BoldArial(int pixelHeight) {
    LOGFONTA logFont;
    // By GDI convention a negative height sizes the characters rather than the line cell.
    logFont.lfHeight = -pixelHeight;
    logFont.lfWeight = FW_BOLD;
    std::strncpy(logFont.lfFaceName, "Arial", sizeof logFont.lfFaceName - 1);
    return GdiPtr<Font>(CreateFontIndirectA(&logFont));
}

} // namespace

struct Canvas::Gdi {
    DcPtr dc;
    GdiPtr<Bitmap> bitmap;
    std::optional<Selection> selection; // dropped first, so the bitmap can be deleted

    template <class DrawCall> void Draw(COLORREF fill, COLORREF outline, DrawCall draw) {
        const GdiPtr<Pen> pen(CreatePen(PS_SOLID, 1, outline));
        const GdiPtr<Brush> brush(CreateSolidBrush(fill));
        // Declared after the pen and brush, so both selections end before the objects they hold
        // are deleted.
        const Selection usePen(dc.get(), pen.get());
        const Selection useBrush(dc.get(), brush.get());
        draw(dc.get());
    }
};

Canvas::Canvas(int width, int height) : gdi_(std::make_unique<Gdi>()) {
    gdi_->dc.reset(CreateCompatibleDC(nullptr));
    gdi_->bitmap.reset(CreateBitmap(width, height, 1, 32, nullptr));
    if (!gdi_->dc || !gdi_->bitmap)
        throw std::runtime_error("cannot make a " + std::to_string(width) + " x " +
                                 std::to_string(height) + " canvas");
    gdi_->selection.emplace(gdi_->dc.get(), gdi_->bitmap.get());
    // Borrowed from gdi_, so it is valid only while the canvas lives.
    bitmap_ = gdi_->bitmap.get();
}

Canvas::~Canvas() = default;

int Canvas::Width() const {
    return bitmap_->width;
}
int Canvas::Height() const {
    return bitmap_->height;
}

// Checks no bounds, unlike Dot; x and y must lie inside the canvas.
COLORREF Canvas::At(int x, int y) const {
    return FromPixel(bitmap_->ColourRow(y)[x]);
}

void Canvas::Dot(int x, int y, COLORREF colour) {
    if (Inside(x, y)) SetPixelV(gdi_->dc.get(), x, y, colour);
}

void Canvas::Box(int left, int top, int right, int bottom, COLORREF fill) {
    gdi_->Draw(fill, fill, [&](HDC dc) { Rectangle(dc, left, top, right, bottom); });
}

void Canvas::Oval(int left, int top, int right, int bottom, COLORREF fill, COLORREF outline) {
    gdi_->Draw(fill, outline, [&](HDC dc) { Ellipse(dc, left, top, right, bottom); });
}

void Canvas::Shape(const std::vector<POINT>& points, COLORREF fill, COLORREF outline) {
    gdi_->Draw(fill, outline,
               [&](HDC dc) { Polygon(dc, points.data(), static_cast<int>(points.size())); });
}

// Needs at least one point to start from.
void Canvas::Line(const std::vector<POINT>& points, COLORREF colour, int width) {
    const GdiPtr<Pen> pen(CreatePen(PS_SOLID, width, colour));
    const Selection usePen(gdi_->dc.get(), pen.get());
    MoveToEx(gdi_->dc.get(), points.front().x, points.front().y, nullptr);
    for (std::size_t i = 1; i < points.size(); ++i)
        LineTo(gdi_->dc.get(), points[i].x, points[i].y);
    // LineTo leaves out its end point, so a one-pixel line gets its last pixel here.
    if (width == 1) Dot(points.back().x, points.back().y, colour);
}

int Canvas::TextWidth(const std::string& text, int height) {
    const GdiPtr<Font> font = BoldArial(height);
    const Selection useFont(gdi_->dc.get(), font.get());
    POINT size;
    GetTextExtentPoint32A(gdi_->dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size.x;
}

void Canvas::Text(const std::string& text, RECT box, const TextLook& look, unsigned format) {
    Canvas coverage(Width(), Height());
    {
        const GdiPtr<Font> font = BoldArial(look.height);
        const Selection useFont(coverage.gdi_->dc.get(), font.get());
        SetBkMode(coverage.gdi_->dc.get(), TRANSPARENT);
        // White text makes each channel hold the glyph coverage, 0 to 255, so the low byte is
        // enough below.
        SetTextColor(coverage.gdi_->dc.get(), RGB(255, 255, 255));
        DrawTextA(coverage.gdi_->dc.get(), text.c_str(), static_cast<int>(text.size()), &box,
                  format | DT_NOCLIP);
    }
    constexpr int kSteps = 4;
    if (look.shadow) {
        const int d = look.shadowOffset;
        // Laid down before the text, so soft edges blend over it. The source pixel (x - d, y - d)
        // can lie outside the canvas, hence the check.
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                if (coverage.Inside(x - d, y - d) && (coverage.At(x - d, y - d) & 0xFF) >= 100)
                    Dot(x, y, *look.shadow);
    }
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x) {
            // Rounds coverage to 0 to 4 steps: 31 gives 251 / 255 = 0 and leaves the pixel alone,
            // 100 gives 527 / 255 = 2.
            const int step = ((coverage.At(x, y) & 0xFF) * kSteps + 127) / 255;
            if (step > 0) Dot(x, y, Mix(At(x, y), look.colour, step, kSteps));
        }
}

void Canvas::Spans(const std::vector<Span>& spans, int x, int top, int height, bool centred) {
    // With spans 30 and 50 wide centred on 100, x becomes 60 and the second span starts at 90.
    if (centred) {
        int width = 0;
        for (const Span& span : spans) width += TextWidth(span.text, height);
        x -= width / 2;
    }
    for (const Span& span : spans) {
        const RECT box{x, top, x + 1000, top + height * 2};
        Text(span.text, box, TextLook{height, span.colour, {}}, DT_LEFT | DT_TOP | DT_SINGLELINE);
        x += TextWidth(span.text, height);
    }
}

COLORREF Canvas::Mix(COLORREF under, COLORREF over, int step, int steps) {
    const auto channel = [&](int shift) {
        const int a = static_cast<int>((under >> shift) & 0xFF);
        const int b = static_cast<int>((over >> shift) & 0xFF);
        // Adding half of steps rounds to nearest: 0 towards 255 at step 1 of 4 gives 257 / 4 = 64.
        return (a * (steps - step) + b * step + steps / 2) / steps;
    };
    return RGB(channel(0), channel(8), channel(16));
}

std::vector<int> Tops(const Canvas& canvas) {
    // Empty columns keep this height. Pure black counts as empty even where it was drawn.
    std::vector<int> tops(static_cast<std::size_t>(canvas.Width()), canvas.Height());
    for (int x = 0; x < canvas.Width(); ++x)
        for (int y = 0; y < canvas.Height(); ++y)
            if (canvas.At(x, y) != kSeeThrough) {
                tops[static_cast<std::size_t>(x)] = y;
                break;
            }
    return tops;
}

} // namespace content
