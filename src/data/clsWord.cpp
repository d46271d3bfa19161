#include "data/clsWord.h"

#include "graphics/modGraphic.h"
#include "platform/pictures/GifWriter.h"
#include "platform/runtime/Rounding.h"
#include "platform/system/TextFile.h"
#include "platform/text/Text.h"
#include "platform/window/Form.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace game {

using namespace platform;

namespace {

bool IsCapital(int code) {
    return code >= 'A' && code <= 'Z';
}

// Chosen: Numbers in a word font's metrics. An ASCII or WIDTH text counts only when it is one
// decimal number (blanks around it, a sign and a fraction allowed; rounded halves to even)
// within the range of its field; anything else is not a number of that kind.
std::optional<std::int32_t> WholeNumber(std::string_view text, std::int32_t low,
                                        std::int32_t high) {
    const std::string trimmed = TrimBlanks(text);
    std::string_view digits = trimmed;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        !std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value);
    if (rounded < low || rounded > high) return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

} // namespace

clsWord::clsWord() : mGlyphs(kMaxGlyphs) {}

std::array<std::int32_t, 3> clsWord::TextInfo(const std::string& pText) {
    LayoutText(pText);
    return {0, mTextWidth, mTextHeight};
}

void clsWord::BitBlt(HDC pMainHDC, HDC pMaskHDC, const std::string& pText, std::int32_t pLeft,
                     std::int32_t pTop) {
    LayoutText(pText);
    for (const WordGlyph& glyph : Glyphs())
        mFontSprite.BitBltDeluxe(pMainHDC, pMaskHDC, Clamp32(std::int64_t{pLeft} + glyph.X),
                                 Clamp32(std::int64_t{pTop} + glyph.Y), mCellWidth, mCellHeight,
                                 mCellWidth * (glyph.Code - 33), 0, SRCCOPY);
}

std::unique_ptr<kelSprite3> clsWord::CreateSprite(const std::string& pText) {
    const std::array<std::int32_t, 3> size = TextInfo(pText);
    auto sprite = std::make_unique<kelSprite3>();
    // Mended: A word sprite of no width. A text without glyphs (or whose glyphs have no width)
    // gets a sprite of at least one pixel each way, see-through, instead of the video-memory
    // error that a bitmap of no size would raise.
    sprite->Initialize(true, std::max(size[1], 1), std::max(size[2], 1), -1, "", -1);
    BitBlt(sprite->MainHDC(), sprite->MaskHDC(), pText, 0, 0);
    return sprite;
}

void clsWord::Initialize(const std::string& pFontName, std::int32_t pTransparentColor) {
    mFontSprite.Initialize(true, -1, -1, -1, pFontName + ".gif", pTransparentColor);
    // Chosen: A word font read again starts from no widths, so that nothing of the font read
    // before stays behind.
    mGlyphWidth.fill(0);
    mCurrentCode = 0;
    ParseXMLFile(pFontName + ".txt", "", *this);
    mGlyphCount = 0;
    mCellWidth = RoundEven(mFontSprite.Width() / static_cast<double>(kCells));
    mCellHeight = mFontSprite.Height();
}

void clsWord::XMLCallBack(const std::string& pTag, const std::string& pText,
                          const std::vector<std::string>& pContext, std::string&) {
    if (pContext.size() < 2 || pContext[1] != "CHARACTERS") return;
    if (pTag == "ASCII") {
        // An ASCII text that is no character code leaves no code current, so the WIDTH after it
        // cannot land on the character before.
        const std::optional<std::int32_t> code = WholeNumber(pText, 0, 255);
        mCurrentCode = static_cast<std::uint8_t>(code.value_or(0));
    } else if (pTag == "WIDTH") {
        const std::optional<std::int32_t> width = WholeNumber(pText, -32768, 32767);
        if (width && mCurrentCode >= kFirstCode && mCurrentCode <= kLastCode)
            mGlyphWidth[mCurrentCode - kFirstCode] = static_cast<std::int16_t>(*width);
    }
}

void clsWord::Save(const std::string& pFileName) const {
    Save(pFileName, "CircusDog", 56);
}

void clsWord::Save(const std::string& pFileName, const std::string& pFaceName, double pSize) const {
    // The hidden form measures in pixels already.
    FormFont& font = TextForm().Font();
    font.name = pFaceName;
    font.size = pSize;
    std::string content = "<CHARACTERS>\r\n";
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        const std::string character(1, static_cast<char>(code));
        content += "\t<ASCII>" + std::to_string(code) + "</ASCII><CHR>" + character +
                   "</CHR><WIDTH>" + std::to_string(font.TextWidth(character)) + "</WIDTH>\r\n";
    }
    content += "</CHARACTERS>\r\n";
    ReplaceFile(pFileName, content);
}

void clsWord::LayoutText(const std::string& pText) {
    mGlyphCount = 0;
    mTextWidth = 0;
    mTextHeight = 0;
    std::int32_t x = 0, y = 0;
    if (pText.empty()) return;
    bool newLine = true, spaceSeen = false;
    for (const char character : pText) {
        const int c = static_cast<unsigned char>(character);
        if (c == 13) {
            y = RoundEven(0.9 * mCellHeight + y);
            newLine = true;
        } else if (c == 32) {
            spaceSeen = true;
        } else if (c >= 33 && c <= kLastCode) {
            if (newLine) {
                if (mGlyphCount > 0)
                    mTextWidth = std::max(mTextWidth, x + Width(mGlyphs[mGlyphCount - 1].Code));
                x = 0;
                spaceSeen = false;
                newLine = false;
            } else {
                const int p = mGlyphs[mGlyphCount - 1].Code;
                const bool capitals = IsCapital(p) && IsCapital(c);
                if (capitals)
                    x = x + Width(p);
                else
                    x = RoundEven(x + 0.8 * Width(p));
                if (spaceSeen) {
                    const double f = capitals       ? 1.5
                                     : IsCapital(p) ? 0.65
                                     : IsCapital(c) ? 0.55
                                                    : 0.7;
                    x = RoundEven(x + f * Width(32));
                    spaceSeen = false;
                }
            }
            std::int32_t offset = 0;
            if (Width(c) < mCellWidth) offset = RoundEven((mCellWidth - Width(c)) / 2.0);
            mGlyphs[mGlyphCount++] = WordGlyph{static_cast<std::uint8_t>(c), x - offset, y};
            // Chosen: Long word-font texts. The first 2000 glyphs are laid out and the rest of
            // the text is ignored, as the glyph list holds no more.
            if (mGlyphCount == kMaxGlyphs) break;
        }
    }
    const std::int32_t lineEnd = mGlyphCount > 0 ? x + Width(mGlyphs[mGlyphCount - 1].Code) : 0;
    if (lineEnd > mTextWidth || mTextWidth == 0) mTextWidth = lineEnd;
    // Mended: Extreme coordinates. Thousands of line breaks in a tall font are held at the end
    // of the 32-bit range instead of overflowing.
    mTextHeight = Clamp32(std::int64_t{y} + mCellHeight);
}

void MakeWordFont(const std::string& pFaceName, double pSize, const std::string& pFontName) {
    FormFont& font = TextForm().Font();
    font.name = pFaceName;
    font.size = pSize;
    font.bold = false;
    font.italic = false;
    std::array<std::int32_t, clsWord::kCells> widths{};
    std::int32_t cell = 1;
    for (int k = 0; k < clsWord::kCells; ++k) {
        widths[k] = font.TextWidth(std::string(1, static_cast<char>(33 + k)));
        cell = std::max(cell, widths[k]);
    }
    const std::int32_t height = std::max(font.TextHeight("X"), 1);
    kelSprite3 strip;
    strip.Initialize(false, cell * clsWord::kCells, height, 0, "", -1);
    // Chosen: Word fonts from system fonts. The cell is as wide as the widest character; each
    // glyph is drawn white on black, centred in its cell the way the layout expects it and kept
    // inside the cell.
    for (int k = 0; k < clsWord::kCells; ++k) {
        const std::int32_t offset = widths[k] < cell ? RoundEven((cell - widths[k]) / 2.0) : 0;
        bool clip = true;
        DrawTextBox(strip.MainHDC(), std::string(1, static_cast<char>(33 + k)), pFaceName, pSize,
                    false, false, k * cell + offset, 0, cell - offset, height, RGB(255, 255, 255),
                    static_cast<std::int32_t>(DT_SINGLELINE | DT_NOPREFIX), 0, (k + 1) * cell,
                    height, 0, 0, clip);
    }
    SaveGif(*static_cast<HBITMAP>(GetCurrentObject(strip.MainHDC(), OBJ_BITMAP)),
            pFontName + ".gif");
    clsWord().Save(pFontName + ".txt", pFaceName, pSize);
}

} // namespace game
