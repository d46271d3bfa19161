/*
 * Splits a text into lines of cached glyph pointers and adds up their advances in one pass over
 * the bytes; the pointers hold until the GlyphCache is trimmed, so callers trim before building a
 * layout.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace platform {

TextLayout::TextLayout(const ScaledFont& font, std::string_view text, bool breakLines) {
    if (text.empty()) return;
    lines_.emplace_back();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (breakLines && (c == '\r' || c == '\n')) {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            // A break opens a new line if bytes follow it: "a\n" stays one line, while "a\n\nb"
            // makes three, the middle one empty.
            if (i + 1 < text.size()) lines_.emplace_back();
            continue;
        }
        const Glyph& glyph = font.GlyphFor(static_cast<unsigned char>(c));
        lines_.back().glyphs.push_back(&glyph);
        lines_.back().offsets.push_back(i);
        lines_.back().width += glyph.advance;
    }
    for (const Line& line : lines_) width_ = std::max(width_, line.width);
    // Held to the 32-bit range: a text of a million lines must not overflow its height.
    height_ = static_cast<int>(
        std::min<std::int64_t>(static_cast<std::int64_t>(lines_.size()) * font.Height(), INT_MAX));
}

} // namespace platform
