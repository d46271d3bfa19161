// A text broken into lines of glyphs, with the widths that alignment and measuring need.
#pragma once

#include "platform/text/GlyphCache.h"
#include "platform/text/ScaledFont.h"

#include <string_view>
#include <vector>

namespace platform {

class TextLayout {
public:
    struct Line {
        std::vector<const Glyph*> glyphs;
        std::vector<std::size_t> offsets; // where each glyph's character stands in the text
        int width = 0;                    // sum of the advances
    };

    // With `breakLines`, CR, LF and CR LF each end a line; a break at the very end does not
    // start another, empty one. Without it every byte is a glyph, as in GDI's single-line
    // drawing and measuring. The glyphs are valid until the next GlyphCache::Trim.
    TextLayout(const ScaledFont& font, std::string_view text, bool breakLines);

    const std::vector<Line>& Lines() const { return lines_; }
    int Width() const { return width_; }   // the widest line
    int Height() const { return height_; } // lines times the cell height

private:
    std::vector<Line> lines_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace platform
