// DrawTextA and GetTextExtentPoint32A over FreeType glyphs.
#include "platform/gdi/GdiObjects.h"
#include "platform/runtime/Rounding.h"
#include "platform/text/GlyphCache.h"
#include "platform/text/ScaledFont.h"
#include "platform/text/Text.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextPainter.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// The text as drawn, and where in it stand the characters a "&" marks for underlining.
struct PrefixedText {
    std::string text;
    std::vector<std::size_t> underlined;
};

// "&x" draws x underlined, "&&" one "&", and a "&" at the very end nothing.
PrefixedText ApplyPrefixes(std::string_view text) {
    PrefixedText out;
    out.text.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out.text += text[i];
        } else if (i + 1 < text.size()) {
            ++i;
            if (text[i] != '&') out.underlined.push_back(out.text.size());
            out.text += text[i];
        }
    }
    return out;
}

// Farther than this from the origin no text reaches a bitmap: bitmaps hold at most 2^28 pixels
// and a line of text is far shorter than 2^30 pixels.
constexpr std::int64_t kReach = std::int64_t{1} << 30;

} // namespace

// Chosen: Text is read as Windows-1252 and drawn antialiased on colour bitmaps. Underline,
// strike-out and tab expansion are not drawn: the game uses none of them.
int DrawTextA(HDC hdc, const char* text, int length, RECT* rect, unsigned format) {
    if (hdc == nullptr || rect == nullptr || (text == nullptr && length != 0)) return 0;
    const std::string_view given = length < 0
                                       ? std::string_view(text)
                                       : std::string_view(text, static_cast<std::size_t>(length));
    // Mended: Prefix characters. Without DT_NOPREFIX a "&" marks the next character for
    // underlining, as Windows draws it, so "Rock_&_Roll" no longer shows its "&".
    const PrefixedText prefixed =
        (format & DT_NOPREFIX) ? PrefixedText{std::string(given), {}} : ApplyPrefixes(given);
    const std::string_view string = prefixed.text;

    GlyphCache::Instance().Trim();
    const ScaledFont font(hdc->font->logFont);
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    const TextLayout layout(font, string, !singleLine);

    // Mended: Text at extreme coordinates. Placement is worked out in 64 bits, and answers are
    // held to the 32-bit range, so a box near the ends of the range cannot overflow.
    using Wide = std::int64_t;
    if (format & DT_CALCRECT) {
        rect->right = Clamp32(Wide{rect->left} + layout.Width());
        rect->bottom = Clamp32(Wide{rect->top} + layout.Height());
        return layout.Height();
    }
    if (layout.Lines().empty()) return 0;

    // As in GDI, vertical placement applies to a single line only; with it the answer is the
    // distance from the box's top to the bottom of the text rather than the text's height.
    const int lineHeight = font.Height();
    Wide top = rect->top;
    if (singleLine && (format & DT_VCENTER))
        top = rect->top + (Wide{rect->bottom} - rect->top - lineHeight) / 2;
    else if (singleLine && (format & DT_BOTTOM))
        top = Wide{rect->bottom} - lineHeight;
    const int drawnHeight = singleLine && (format & (DT_VCENTER | DT_BOTTOM))
                                ? Clamp32(top + lineHeight - rect->top)
                                : layout.Height();

    const auto lineLeft = [&](int width) -> Wide {
        if (format & DT_CENTER) return (Wide{rect->left} + rect->right - width) / 2;
        if (format & DT_RIGHT) return Wide{rect->right} - width;
        return rect->left;
    };

    // Rotation turns every line about the top-left corner of the first line's cell. A text
    // that starts this far out cannot reach any bitmap, turned or not.
    const Wide startX = lineLeft(layout.Lines().front().width);
    if (std::abs(startX) > kReach || std::abs(top) > kReach) return drawnHeight;
    POINT start;
    start.x = static_cast<int>(startX);
    start.y = static_cast<int>(top);
    RECT clip = *rect;
    if (format & DT_NOCLIP) clip = RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX};

    // Chosen: Unsmoothed text. A font asked for with NONANTIALIASED_QUALITY is drawn without
    // smoothing, as GDI draws it: every pixel is the text colour or untouched.
    const bool smoothed = hdc->font->logFont.lfQuality != NONANTIALIASED_QUALITY;
    TextPainter painter(*hdc->bitmap, clip, start, Rotation::Of(font.Escapement()), hdc->textColour,
                        hdc->bkColour, smoothed);
    // Chosen: Prefix underline. One row (more for big fonts) halfway down the descent, as wide
    // as the character's advance.
    const int underlineBelow = std::max(1, (lineHeight - font.Ascent()) / 2);
    const int underlineThickness = std::max(1, lineHeight / 20);
    int y = 0;
    for (const TextLayout::Line& line : layout.Lines()) {
        if (y > kReach) break;
        int x = static_cast<int>(lineLeft(line.width) - start.x);
        if (hdc->bkMode == OPAQUE) painter.FillBox(x, y, line.width, lineHeight);
        for (std::size_t g = 0; g < line.glyphs.size(); ++g) {
            const Glyph& glyph = *line.glyphs[g];
            painter.DrawGlyph(glyph, x, y + font.Ascent());
            if (std::binary_search(prefixed.underlined.begin(), prefixed.underlined.end(),
                                   line.offsets[g]))
                painter.FillTextBox(x, y + font.Ascent() + underlineBelow, glyph.advance,
                                    underlineThickness);
            x += glyph.advance;
        }
        y += lineHeight;
    }
    return drawnHeight;
}

BOOL GetTextExtentPoint32A(HDC hdc, const char* text, int length, POINT* size) {
    if (hdc == nullptr || size == nullptr || length < 0 || (text == nullptr && length > 0))
        return 0;
    GlyphCache::Instance().Trim();
    const ScaledFont font(hdc->font->logFont);
    // GDI measures control characters as glyphs too: there are no lines here.
    const TextLayout layout(font, std::string_view(text, static_cast<std::size_t>(length)), false);
    size->x = layout.Width();
    size->y = font.Height();
    return 1;
}

} // namespace platform
