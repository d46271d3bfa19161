// Rendered glyphs for the whole process. The play screen draws a few short texts every frame,
// each with a font created and deleted around it; keeping the glyphs keyed by what shapes them
// (face, size, slant, rotation) rather than by font object means that after the first frames
// no text is rendered by FreeType again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

class FontFace;

struct GlyphKey {
    const FontFace* face = nullptr;
    std::int32_t xSize = 0; // em width and height in 1/64 pixel
    std::int32_t ySize = 0;
    std::int32_t escapement = 0; // tenths of a degree counterclockwise, 0..3599
    bool embolden = false;
    bool oblique = false;
    std::uint32_t index = 0; // glyph index in the face
    bool operator==(const GlyphKey&) const = default;
};

struct Glyph {
    // The coverage bitmap's top-left corner relative to the pen position on the baseline,
    // screen y down; already rotated by the escapement.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int advance = 0;                    // whole pixels along the line, before rotation
    std::vector<std::uint8_t> coverage; // width * height, 0 (none) .. 255 (full)
};

// A rotation by an escapement, with exact values at the quarter turns so that upright and
// sideways texts land on whole pixels.
struct Rotation {
    double cos = 1.0;
    double sin = 0.0;
    static Rotation Of(int tenthsOfDegree);
};

class GlyphCache {
public:
    // Enough for every character of a few dozen fonts; beyond it the cache starts over.
    static constexpr std::size_t kCapacity = 4096;

    static GlyphCache& Instance();

    // The glyph, rendered on first use. The reference stays valid until the next Trim.
    const Glyph& Find(const GlyphKey& key);

    // Forgets every glyph once over capacity. Called at the start of each text operation,
    // never while a Glyph reference from Find is in use.
    void Trim();

    std::size_t Size() const { return glyphs_.size(); }
    std::uint64_t Renders() const { return renders_; } // FreeType renderings so far

private:
    struct KeyHash {
        std::size_t operator()(const GlyphKey& key) const;
    };
    std::unordered_map<GlyphKey, Glyph, KeyHash> glyphs_;
    std::uint64_t renders_ = 0;
};

} // namespace platform
