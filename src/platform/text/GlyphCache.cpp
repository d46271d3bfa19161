/*
 * Renders single glyphs through FreeType and keeps the results in a process-wide map, so that a
 * repeated key costs only a lookup. Find returns the stored glyph on a hit; on a miss Render sets
 * the face's size and transform, loads and rasterises the glyph and copies its pixels into 8-bit
 * coverage. Entries are dropped in Trim and not in Find, so callers trim before they collect
 * references.
 */
#include "platform/text/GlyphCache.h"

#include "platform/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>

namespace platform {

namespace {

// The slant FreeType gives its own synthetic obliques, about 12 degrees.
constexpr double kObliqueShear = 0x0366A / 65536.0;

FT_Fixed ToFixed(double value) {
    return static_cast<FT_Fixed>(std::lround(value * 65536.0));
}

Glyph Render(const GlyphKey& key) {
    Glyph glyph;
    FT_Face face = key.face->Handle();
    if (FT_Set_Char_Size(face, key.xSize, key.ySize, 72, 72) != 0) return glyph;

    // Slant first, in the glyph's own upright frame, then turn: the slant must follow the
    // line when it is rotated. FreeType applies the matrix after hinting, so a rotated glyph
    // has the same shape and advance as the upright one.
    const Rotation turn = Rotation::Of(key.escapement);
    const double shear = key.oblique ? kObliqueShear : 0.0;
    FT_Matrix matrix;
    // This is the turn multiplied by the slant. Upright with a slant, cos 1 and sin 0 give the
    // rows (1, shear) and (0, 1), which push points right in proportion to their height.
    matrix.xx = ToFixed(turn.cos);
    matrix.xy = ToFixed(turn.cos * shear - turn.sin);
    matrix.yx = ToFixed(turn.sin);
    matrix.yy = ToFixed(turn.sin * shear + turn.cos);
    FT_Set_Transform(face, &matrix, nullptr);
    const FT_Error loaded = FT_Load_Glyph(face, key.index, FT_LOAD_NO_BITMAP);
    // The transform stays on the face until replaced, so it is taken off before the error check
    // and neither outcome leaves it behind.
    FT_Set_Transform(face, nullptr, nullptr);
    if (loaded != 0) return glyph;

    FT_GlyphSlot slot = face->glyph;
    // Emboldening widens the advance in the metrics as well, so it must come before the advance is
    // read.
    if (key.embolden) FT_GlyphSlot_Embolden(slot);
    // The metrics are untransformed, which is what the line layout needs.
    glyph.advance = static_cast<int>((slot->metrics.horiAdvance + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;

    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = -slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    const int stride = std::abs(bitmap.pitch);
    for (int y = 0; y < glyph.height; ++y) {
        // A negative pitch stores the rows bottom first.
        const int memoryRow = bitmap.pitch >= 0 ? y : glyph.height - 1 - y;
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(memoryRow) * stride;
        std::uint8_t* dst = glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width;
        for (int x = 0; x < glyph.width; ++x) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                dst[x] = ((src[x / 8] >> (7 - x % 8)) & 1) ? 255 : 0;
            else if (bitmap.num_grays == 256)
                dst[x] = src[x];
            else
                dst[x] = static_cast<std::uint8_t>((src[x] * 255 + (bitmap.num_grays - 1) / 2) /
                                                   (bitmap.num_grays - 1));
        }
    }
    return glyph;
}

} // namespace

Rotation Rotation::Of(int tenthsOfDegree) {
    // The remainder keeps the sign of the dividend, so -900 % 3600 is -900; adding 3600 and
    // reducing again gives 2700.
    const int angle = ((tenthsOfDegree % 3600) + 3600) % 3600;
    switch (angle) {
    case 0:
        return {1.0, 0.0};
    case 900:
        return {0.0, 1.0};
    case 1800:
        return {-1.0, 0.0};
    case 2700:
        return {0.0, -1.0};
    default: {
        const double radians = angle * std::numbers::pi / 1800.0;
        return {std::cos(radians), std::sin(radians)};
    }
    }
}

std::size_t GlyphCache::KeyHash::operator()(const GlyphKey& key) const {
    std::size_t hash = std::hash<const void*>{}(key.face);
    const auto mix = [&hash](std::uint64_t value) {
        hash ^=
            std::hash<std::uint64_t>{}(value) + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    };
    mix(static_cast<std::uint32_t>(key.xSize));
    mix(static_cast<std::uint32_t>(key.ySize));
    // The shift leaves the two low bits free for the flags: 900 tenths, emboldened, mixes in 3602.
    mix((static_cast<std::uint64_t>(key.escapement) << 2) | (key.embolden ? 2u : 0u) |
        (key.oblique ? 1u : 0u));
    mix(key.index);
    return hash;
}

GlyphCache& GlyphCache::Instance() {
    static GlyphCache cache;
    return cache;
}

const Glyph& GlyphCache::Find(const GlyphKey& key) {
    if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
    ++renders_;
    // A failed rendering is stored too, with whatever Render had filled in, and is not tried again
    // until Trim clears the map. Adding to an unordered_map does not move existing elements, which
    // lets TextLayout keep pointers while later characters are added.
    return glyphs_.emplace(key, Render(key)).first->second;
}

void GlyphCache::Trim() {
    if (glyphs_.size() > kCapacity) glyphs_.clear();
}

} // namespace platform
