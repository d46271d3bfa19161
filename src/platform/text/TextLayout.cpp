#include "platform/text/TextLayout.h"

#include <algorithm>

namespace platform {

TextLayout::TextLayout(const ScaledFont& font, std::string_view text, bool breakLines) {
    if (text.empty()) return;
    lines_.emplace_back();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (breakLines && (c == '\r' || c == '\n')) {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (i + 1 < text.size()) lines_.emplace_back();
            continue;
        }
        const Glyph& glyph = font.GlyphFor(static_cast<unsigned char>(c));
        lines_.back().glyphs.push_back(&glyph);
        lines_.back().offsets.push_back(i);
        lines_.back().width += glyph.advance;
    }
    for (const Line& line : lines_) width_ = std::max(width_, line.width);
    height_ = static_cast<int>(lines_.size()) * font.Height();
}

} // namespace platform
