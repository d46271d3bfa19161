// A font description resolved for drawing: the face that stands in for it, the pixel size
// GDI would give it and its cell (ascent + descent), which is the height of a line of text.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/text/FontMatch.h"
#include "platform/text/GlyphCache.h"

namespace platform {

class ScaledFont {
public:
    // Chosen: Font sizes. lfHeight below zero is the em height in pixels, above zero the cell
    // height, and zero the 16-pixel cell of the system font. lfWidth above zero is the average
    // character width; zero keeps the face's own proportions. Sizes stop at 2048 pixels.
    explicit ScaledFont(const LOGFONTA& logFont);

    int Ascent() const { return ascent_; } // pixels from the top of the cell to the baseline
    int Height() const { return height_; } // pixels from the top of the cell to its bottom
    int Escapement() const { return key_.escapement; } // tenths of a degree, 0..3599

    // The glyph of an ANSI character, valid until the next GlyphCache::Trim.
    const Glyph& GlyphFor(unsigned char character) const;

private:
    FontMatch match_;
    GlyphKey key_; // all but the glyph index
    int ascent_ = 0;
    int height_ = 0;
};

} // namespace platform
