// Puts glyphs and background boxes into a bitmap for DrawTextA. Positions are given upright,
// relative to the text's start point, and turned about it by the escapement, so the layout
// never has to know about rotation.
#pragma once

#include "platform/gdi/GdiObjects.h"
#include "platform/text/GlyphCache.h"

namespace platform {

class TextPainter {
public:
    // Draws only inside `clip`, which is cut down to the bitmap. An unsmoothed painter draws
    // glyphs on colour bitmaps as on monochrome ones: the text colour where the coverage is at
    // least half, nothing elsewhere.
    TextPainter(Bitmap& bitmap, const RECT& clip, POINT start, Rotation turn, COLORREF text,
                COLORREF background, bool smoothed = true);
    // Records the rows that were written, for the caches built on the bitmap's pixels.
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Fills [x, x + width) x [y, y + height) with the background colour.
    void FillBox(int x, int y, int width, int height);
    // The same in the text colour: the underline of a prefixed character.
    void FillTextBox(int x, int y, int width, int height);
    // Draws a glyph whose pen position on the baseline is (x, y): blended by coverage into a
    // colour bitmap (when smoothed), as set bits where the coverage is at least half into a
    // monochrome one.
    void DrawGlyph(const Glyph& glyph, int x, int y);

private:
    POINT Place(int x, int y) const; // upright offset from the start -> bitmap position
    void Fill(int x, int y, int width, int height, std::uint32_t pixel, std::uint8_t bit);
    void Written(int top, int bottom);

    Bitmap& bitmap_;
    RECT clip_;
    POINT start_;
    Rotation turn_;
    std::uint32_t textPixel_;
    std::uint32_t backgroundPixel_;
    std::uint8_t textBit_;
    std::uint8_t backgroundBit_;
    int writtenTop_;
    int writtenBottom_;
    bool smoothed_;
};

} // namespace platform
