/*
 * Turns a font description into pixel sizes once, in the constructor, and keeps the result as a
 * glyph key that lacks its index. MatchFont picks the face, the face's design units give em, cell
 * height and ascent, and GlyphFor then puts a glyph index into a copy of the key and asks the
 * GlyphCache for it.
 */
#include "platform/text/ScaledFont.h"

#include "platform/text/FontFace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

// GDI's choice for a zero height is the system font's size, whose cell is 16 pixels.
constexpr int kDefaultCellHeight = 16;
// Far beyond any text on a screen; stops a stray size from asking for gigabytes of glyphs.
constexpr std::int64_t kLargestSize = 2048;

std::int32_t To26Dot6(double pixels) {
    return static_cast<std::int32_t>(std::max<long>(std::lround(pixels * 64.0), 1));
}

} // namespace

ScaledFont::ScaledFont(const LOGFONTA& logFont) : match_(MatchFont(logFont)) {
    const FontFace& face = *match_.face;
    const double unitsPerEm = face.UnitsPerEm();
    const double cellUnits = face.CellAscent() + face.CellDescent();

    const std::int64_t requested = logFont.lfHeight == 0 ? kDefaultCellHeight : logFont.lfHeight;
    const auto size =
        static_cast<double>(std::clamp<std::int64_t>(std::abs(requested), 1, kLargestSize));
    // Both signs end in an em and a cell. In a face of 2048 units per em with a 2560-unit cell,
    // -16 gives em 16 and cell 20, while 20 gives cell 20 and em 16.
    double em = 0.0;
    if (requested < 0) {
        em = size;
        height_ = static_cast<int>(std::lround(cellUnits * em / unitsPerEm));
    } else {
        em = size * unitsPerEm / cellUnits;
        height_ = static_cast<int>(size);
    }
    // The ascent and the height are rounded separately, so the cap keeps the baseline from falling
    // below the cell.
    ascent_ = std::min(static_cast<int>(std::lround(face.CellAscent() * em / unitsPerEm)), height_);

    const std::int64_t width =
        std::min<std::int64_t>(std::abs(std::int64_t{logFont.lfWidth}), kLargestSize);
    const double emWidth = width > 0 ? width * unitsPerEm / face.AverageWidth() : em;

    key_.face = match_.face;
    key_.xSize = To26Dot6(std::min<double>(emWidth, kLargestSize));
    key_.ySize = To26Dot6(em);
    key_.escapement = ((logFont.lfEscapement % 3600) + 3600) % 3600;
    key_.embolden = match_.embolden;
    key_.oblique = match_.oblique;
}

const Glyph& ScaledFont::GlyphFor(unsigned char character) const {
    GlyphKey key = key_;
    key.index = match_.face->AnsiGlyph(character);
    return GlyphCache::Instance().Find(key);
}

} // namespace platform
