// Text in a bitmap font: a picture strip with one glyph cell for each character from "!" to "z"
// and a metrics file with each character's visible width. Texts are laid out with the font's own
// spacing (tighter for lower-case pairs, wider gaps between capitals) and drawn through the
// strip's mask onto any device context, or into a new sprite.
#pragma once

#include "data/modXML.h"
#include "graphics/kelSprite3.h"
#include "platform/gdi/Gdi.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace game {

// One laid-out glyph: its character and the top-left corner of its cell.
struct WordGlyph {
    std::uint8_t Code = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const WordGlyph&) const = default;
};

class clsWord : public XMLListener {
public:
    clsWord();

    // {0, width, height} of the text, in pixels.
    std::array<std::int32_t, 3> TextInfo(const std::string& pText);
    // Draws the text with its top-left corner at (pLeft, pTop); with pMaskHDC the target is
    // another sprite, whose mask becomes opaque under the glyphs.
    void BitBlt(platform::HDC pMainHDC, platform::HDC pMaskHDC, const std::string& pText,
                std::int32_t pLeft, std::int32_t pTop);
    // A new sprite just large enough for the text, see-through around its glyphs.
    std::unique_ptr<kelSprite3> CreateSprite(const std::string& pText);
    // Loads pFontName + ".gif" and reads the widths from pFontName + ".txt".
    void Initialize(const std::string& pFontName, std::int32_t pTransparentColor);
    void XMLCallBack(const std::string& pTag, const std::string& pText,
                     const std::vector<std::string>& pContext, std::string& pErr) override;
    // Writes the metrics file of the hidden form's font "CircusDog" at 56.
    void Save(const std::string& pFileName) const;
    // Chosen: The metrics file's font. The same for any face and size, so that a tool can make
    // the metrics of the font it drew the strip with.
    void Save(const std::string& pFileName, const std::string& pFaceName, double pSize) const;

    // Lays the text out into the glyph list; TextInfo, BitBlt and CreateSprite call it, and a
    // tool may call it to see where the glyphs go.
    void LayoutText(const std::string& pText);
    std::span<const WordGlyph> Glyphs() const { return {mGlyphs.data(), mGlyphCount}; }

    static constexpr std::size_t kMaxGlyphs = 2000;
    static constexpr int kFirstCode = 32, kLastCode = 122;
    static constexpr int kCells = 90; // "!" (33) to "z" (122); the space has no cell

private:
    std::int32_t Width(int pCode) const { return mGlyphWidth[pCode - kFirstCode]; }

    kelSprite3 mFontSprite;
    std::array<std::int16_t, kLastCode - kFirstCode + 1> mGlyphWidth{};
    std::int32_t mCellWidth = 0;
    std::int32_t mCellHeight = 0;
    std::uint8_t mCurrentCode = 0;
    std::vector<WordGlyph> mGlyphs;
    std::size_t mGlyphCount = 0;
    std::int32_t mTextWidth = 0;
    std::int32_t mTextHeight = 0;
};

// Draws the glyph strip of a system font (face and size as on a form) with the text routine and
// writes it as pFontName + ".gif", with its metrics file pFontName + ".txt" written by Save: a
// word font ready for Initialize.
void MakeWordFont(const std::string& pFaceName, double pSize, const std::string& pFontName);

} // namespace game
