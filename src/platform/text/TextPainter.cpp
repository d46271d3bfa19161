/*
 * Paints background boxes, underlines and glyphs into a bitmap, for text that may be rotated.
 * Callers pass upright offsets from the start point; Place turns these into bitmap positions, and
 * Fill and DrawGlyph cut the target to the clip and write bits or colours according to the
 * bitmap's kind. Both report the rows they covered through Written. The destructor hands the
 * joined range to the bitmap, so the bitmap must outlive the painter and hears of the changes only
 * when the painter is destroyed.
 */
#include "platform/text/TextPainter.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {

namespace {

// Text colour over the pixel by coverage/255, each channel rounded to nearest, so that full
// coverage gives the text colour exactly and none leaves the pixel as it was.
std::uint32_t Blend(std::uint32_t pixel, std::uint32_t text, unsigned coverage) {
    const unsigned keep = 255 - coverage;
    std::uint32_t result = 0;
    // The two weights add up to 255, so no channel can carry into the next. For 100 under 200 at
    // coverage 64 the sum is 100 * 191 + 200 * 64 + 127 = 32027, which gives 125. The top byte of
    // the result is zero.
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned d = (pixel >> shift) & 0xFFu;
        const unsigned t = (text >> shift) & 0xFFu;
        result |= ((d * keep + t * coverage + 127) / 255) << shift;
    }
    return result;
}

} // namespace

TextPainter::TextPainter(Bitmap& bitmap, const RECT& clip, POINT start, Rotation turn,
                         COLORREF text, COLORREF background, bool smoothed)
    : bitmap_(bitmap), start_(start), turn_(turn), textPixel_(ToPixel(text)),
      backgroundPixel_(ToPixel(background)), textBit_(ToBit(text)),
      backgroundBit_(ToBit(background)), writtenTop_(INT_MAX), writtenBottom_(INT_MIN),
      smoothed_(smoothed) {
    // The pixel loops index rows and columns without checks of their own and rely on this cut; the
    // DT_NOCLIP rectangle, which spans the whole int range, comes down to the bitmap's size here.
    clip_.left = std::max(clip.left, 0);
    clip_.top = std::max(clip.top, 0);
    clip_.right = std::min(clip.right, bitmap.width);
    clip_.bottom = std::min(clip.bottom, bitmap.height);
}

TextPainter::~TextPainter() {
    // The range starts out as INT_MAX to INT_MIN, so a painter that wrote nothing fails this test
    // and reports nothing.
    if (writtenTop_ < writtenBottom_) bitmap_.Touch(writtenTop_, writtenBottom_);
}

POINT TextPainter::Place(int x, int y) const {
    // Screen y runs down, so a counterclockwise turn is x' = x cos + y sin, y' = y cos - x sin.
    POINT p;
    p.x = start_.x + static_cast<std::int32_t>(std::lround(x * turn_.cos + y * turn_.sin));
    p.y = start_.y + static_cast<std::int32_t>(std::lround(y * turn_.cos - x * turn_.sin));
    return p;
}

void TextPainter::Written(int top, int bottom) {
    writtenTop_ = std::min(writtenTop_, top);
    writtenBottom_ = std::max(writtenBottom_, bottom);
}

void TextPainter::FillBox(int x, int y, int width, int height) {
    Fill(x, y, width, height, backgroundPixel_, backgroundBit_);
}

void TextPainter::FillTextBox(int x, int y, int width, int height) {
    Fill(x, y, width, height, textPixel_, textBit_);
}

void TextPainter::Fill(int x, int y, int width, int height, std::uint32_t pixel, std::uint8_t bit) {
    if (width <= 0 || height <= 0) return;
    // The turned box's bounding rectangle, then every pixel whose centre, turned back, falls
    // inside the upright box. Upright, that is exactly the box.
    const POINT corners[] = {Place(x, y), Place(x + width, y), Place(x, y + height),
                             Place(x + width, y + height)};
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const POINT& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    left = std::max(left, clip_.left);
    top = std::max(top, clip_.top);
    right = std::min(right, clip_.right);
    bottom = std::min(bottom, clip_.bottom);
    if (left >= right || top >= bottom) return;

    for (int py = top; py < bottom; ++py) {
        // Pixel centres lie at half steps. At a quarter turn (cos 0, sin 1) the pixel just above
        // the start has u = 0.5 and v = -0.5, so bx and by are both 0.5: the first pixel of a box
        // at (0, 0).
        const double v = py + 0.5 - start_.y;
        for (int px = left; px < right; ++px) {
            const double u = px + 0.5 - start_.x;
            const double bx = u * turn_.cos - v * turn_.sin;
            const double by = u * turn_.sin + v * turn_.cos;
            if (bx < x || bx >= x + width || by < y || by >= y + height) continue;
            if (bitmap_.monochrome)
                bitmap_.BitRow(py)[px] = bit;
            else
                bitmap_.ColourRow(py)[px] = pixel;
        }
    }
    Written(top, bottom);
}

void TextPainter::DrawGlyph(const Glyph& glyph, int x, int y) {
    if (glyph.width == 0 || glyph.height == 0) return;
    // The glyph's bitmap was already turned when it was rendered, so just the pen position is
    // turned here; turning left and top as well would rotate them twice.
    const POINT pen = Place(x, y);
    const int originX = pen.x + glyph.left;
    const int originY = pen.y + glyph.top;
    const int left = std::max(originX, clip_.left);
    const int top = std::max(originY, clip_.top);
    const int right = std::min(originX + glyph.width, clip_.right);
    const int bottom = std::min(originY + glyph.height, clip_.bottom);
    if (left >= right || top >= bottom) return;

    const int count = right - left;
    for (int py = top; py < bottom; ++py) {
        // Skips the rows and columns cut off by the clip: with originX at -3 and left at 0,
        // reading starts at the row's fourth coverage byte.
        const std::uint8_t* coverage = glyph.coverage.data() +
                                       static_cast<std::size_t>(py - originY) * glyph.width +
                                       (left - originX);
        if (bitmap_.monochrome) {
            std::uint8_t* row = bitmap_.BitRow(py) + left;
            for (int i = 0; i < count; ++i)
                if (coverage[i] >= 128) row[i] = textBit_;
        } else if (!smoothed_) {
            std::uint32_t* row = bitmap_.ColourRow(py) + left;
            for (int i = 0; i < count; ++i)
                if (coverage[i] >= 128) row[i] = textPixel_;
        } else {
            std::uint32_t* row = bitmap_.ColourRow(py) + left;
            for (int i = 0; i < count; ++i) {
                const unsigned a = coverage[i];
                if (a == 255)
                    row[i] = textPixel_;
                else if (a != 0)
                    row[i] = Blend(row[i], textPixel_, a);
            }
        }
    }
    Written(top, bottom);
}

} // namespace platform
