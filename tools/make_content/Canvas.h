// A colour picture being drawn with the game's own raster: every shape goes through the GDI
// stand-in, so what the maker draws is what the game would draw.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace content {

using platform::COLORREF;
using platform::POINT;
using platform::RECT;

constexpr COLORREF kSeeThrough = platform::RGB(0, 0, 0);
constexpr COLORREF kWeakSpot = platform::RGB(255, 255, 255);

// One piece of a line of text in its own colour.
struct Span {
    std::string text;
    COLORREF colour;
};

struct TextLook {
    int height;
    COLORREF colour;
    std::optional<COLORREF> shadow;
    int shadowOffset = 2;
};

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const;
    int Height() const;
    const platform::Bitmap& Pixels() const { return *bitmap_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }

    COLORREF At(int x, int y) const;
    void Dot(int x, int y, COLORREF colour);

    // Boxes and ovals cover [left, right) x [top, bottom), outline included; polygons and
    // lines run through the pixels at their points.
    void Box(int left, int top, int right, int bottom, COLORREF fill);
    void Oval(int left, int top, int right, int bottom, COLORREF fill, COLORREF outline);
    void Shape(const std::vector<POINT>& points, COLORREF fill, COLORREF outline);
    // A line through the points, end point included.
    void Line(const std::vector<POINT>& points, COLORREF colour, int width);

    int TextWidth(const std::string& text, int height);
    // Text in bold Arial. The font's soft edges are cut to four shades between what lies
    // beneath and the text colour, which keeps the edges smooth at 1:1 and the palette small;
    // the shadow is hard-edged.
    void Text(const std::string& text, RECT box, const TextLook& look, unsigned format);
    // A line of differently coloured spans; `x` is its left edge, or its centre when centred.
    void Spans(const std::vector<Span>& spans, int x, int top, int height, bool centred);

    static COLORREF Mix(COLORREF under, COLORREF over, int step, int steps);

private:
    struct Gdi;
    std::unique_ptr<Gdi> gdi_;
    platform::Bitmap* bitmap_;
};

// Topmost drawn row of each column, or the height when the column is empty.
std::vector<int> Tops(const Canvas& canvas);

} // namespace content
