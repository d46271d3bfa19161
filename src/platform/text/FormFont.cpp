#include "platform/text/FormFont.h"

#include "platform/text/GlyphCache.h"
#include "platform/text/ScaledFont.h"
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Chosen: Form fonts become a LOGFONT at 96 pixels per inch. Points are 1/72 inch; forms size
// their fonts for the screen, and Windows screens are set to 96 pixels per inch unless the user
// enlarges everything. The game was laid out at that setting, so its texts keep their sizes
// only if points are turned into pixels at 96.
constexpr double kPixelsPerInch = 96.0;
constexpr double kPointsPerInch = 72.0;

} // namespace

LOGFONTA FormFont::LogFont() const {
    LOGFONTA logFont;
    // Mended: Extreme font sizes. A size of no number, or one whose pixels do not fit, is held
    // to a million pixels (the face is capped far below that) instead of overflowing.
    const double pixels = size * kPixelsPerInch / kPointsPerInch;
    const double held = std::isnan(pixels) ? 0.0 : std::clamp(pixels, -1e6, 1e6);
    logFont.lfHeight = -static_cast<std::int32_t>(std::lround(held));
    logFont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = italic ? 1 : 0;
    logFont.lfCharSet = 0;
    const std::size_t length = std::min(name.size(), sizeof logFont.lfFaceName - 1);
    std::copy_n(name.data(), length, logFont.lfFaceName);
    logFont.lfFaceName[length] = '\0';
    return logFont;
}

int FormFont::TextWidth(std::string_view text) const {
    GlyphCache::Instance().Trim();
    const ScaledFont font(LogFont());
    return TextLayout(font, text, true).Width();
}

int FormFont::TextHeight(std::string_view text) const {
    GlyphCache::Instance().Trim();
    const ScaledFont font(LogFont());
    const auto lines = static_cast<int>(TextLayout(font, text, true).Lines().size());
    return std::max(lines, 1) * font.Height();
}

} // namespace platform
