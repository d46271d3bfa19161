#include "graphics/modGraphic.h"

#include "platform/runtime/Cp1252.h"
#include "platform/runtime/Rounding.h"
#include "platform/text/Text.h"
#include "platform/window/Form.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace game {

using namespace platform;

GdiScratch gGdiScratch;

namespace {
Form* gTextForm = nullptr;
} // namespace

void SetTextForm(Form* pForm) {
    gTextForm = pForm;
}

Form& TextForm() {
    if (gTextForm != nullptr) return *gTextForm;
    static Form fallback("kelForm");
    return fallback;
}

void ReadFontDescription(Form& pForm, LOGFONTA& pDescription) {
    // Selecting a stock font hands back the form's current font without our knowing its handle.
    const HGDIOBJ current = SelectObject(pForm.hDC(), GetStockObject(ANSI_FIXED_FONT));
    SelectObject(pForm.hDC(), current);
    GetObjectA(current, sizeof(LOGFONTA), &pDescription);
}

void DrawTextBox(HDC pHDC, const std::string& pText, const std::string& pFontName, double pSize,
                 bool pBold, bool pItalic, std::int32_t pLeft, std::int32_t pTop,
                 std::int32_t pWidth, std::int32_t pHeight, std::int32_t pColor,
                 std::int32_t pStyle, double pFontAngle, std::int32_t pRight, std::int32_t pBottom,
                 std::int32_t pFontWidth, std::int32_t pFontHeight, bool& pClip) {
    GdiScratch& s = gGdiScratch;
    Form& form = TextForm();
    form.Font().name = pFontName;
    form.Font().size = pSize;
    form.Font().bold = pBold;
    form.Font().italic = pItalic;
    ReadFontDescription(form, s.mFont);

    if (pFontWidth > 0) s.mFont.lfWidth = pFontWidth;
    if (pFontHeight > 0) s.mFont.lfHeight = pFontHeight;
    if (pFontAngle > 0) {
        s.mFont.lfEscapement = RoundEven(pFontAngle * 180 / 3.14159265358979 * 10);
        s.mFont.lfOrientation = s.mFont.lfEscapement;
    }
    // Mended: Extreme coordinates. The box's far edges are worked out in 64 bits and held to the
    // 32-bit range.
    s.mRight = pRight > 0 ? pRight : Clamp32(std::int64_t{pLeft} + pWidth);
    s.mBottom = pBottom > 0 ? pBottom : Clamp32(std::int64_t{pTop} + pHeight);
    // The style is a set of flag bits: adding DT_NOCLIP is done on the bits, which cannot overflow.
    if (!pClip) pStyle = static_cast<std::int32_t>(static_cast<std::uint32_t>(pStyle) + DT_NOCLIP);

    s.mNewFont = CreateFontIndirectA(&s.mFont);
    s.mOldFont = SelectObject(pHDC, s.mNewFont);
    s.mOldBkMode = GetBkMode(pHDC);
    SetBkMode(pHDC, TRANSPARENT);
    SetTextColor(pHDC, static_cast<COLORREF>(pColor));
    s.mTextRect = RECT{pLeft, pTop, s.mRight, s.mBottom};
    // Mended: Names drawn as written. Linux file names are UTF-8; the ANSI code page has one byte
    // a character, so "Größe" reaches DrawTextA as 5 characters, not "GrÃ¶ÃŸe".
    const std::string ansi = platform::Utf8ToCp1252(pText);
    DrawTextA(pHDC, ansi.c_str(), static_cast<int>(ansi.size()), &s.mTextRect,
              static_cast<unsigned>(pStyle));
    SetBkMode(pHDC, s.mOldBkMode);
    SelectObject(pHDC, s.mOldFont);
    DeleteObject(s.mNewFont);
}

void DrawSolidLine(HDC pHDC, std::int32_t pX1, std::int32_t pY1, std::int32_t pX2, std::int32_t pY2,
                   std::int32_t pColor, std::int32_t pWidth) {
    GdiScratch& s = gGdiScratch;
    s.mNewPen = CreatePen(PS_SOLID, pWidth, static_cast<COLORREF>(pColor));
    s.mOldPen = SelectObject(pHDC, s.mNewPen);
    MoveToEx(pHDC, pX1, pY1, &s.mPoint);
    LineTo(pHDC, pX2, pY2);
    SelectObject(pHDC, s.mOldPen);
    DeleteObject(s.mNewPen);
}

void FillBox(HDC pHDC, std::int32_t pLeft, std::int32_t pTop, std::int32_t pRight,
             std::int32_t pBottom, std::int32_t pColor) {
    GdiScratch& s = gGdiScratch;
    s.mNullPen = CreatePen(PS_NULL, 0, RGB(0, 0, 255));
    s.mOldPen = SelectObject(pHDC, s.mNullPen);
    s.mBrush = CreateSolidBrush(static_cast<COLORREF>(pColor));
    s.mOldBrush = SelectObject(pHDC, s.mBrush);
    // A null pen fills one pixel less on the right and bottom: left <= x < right exactly.
    // Mended: Extreme coordinates. One past the largest 32-bit number is held at it, beyond any
    // bitmap.
    Rectangle(pHDC, pLeft, pTop, Clamp32(std::int64_t{pRight} + 1),
              Clamp32(std::int64_t{pBottom} + 1));
    SelectObject(pHDC, s.mOldBrush);
    DeleteObject(s.mBrush);
    SelectObject(pHDC, s.mOldPen);
    DeleteObject(s.mNullPen);
}

void SplitColour(std::int32_t pColor, double& pR, double& pG, double& pB) {
    pR = pColor & 255;
    pG = (pColor & 65280) / 256;
    pB = (pColor & 16711680) / 65536;
}

void RgbToHsv(double pR, double pG, double pB, double& pH, double& pS, double& pV) {
    pH = 0;
    pS = 0;
    pV = 0;
    const double r = std::clamp(pR, 0.0, 255.0) / 255;
    const double g = std::clamp(pG, 0.0, 255.0) / 255;
    const double b = std::clamp(pB, 0.0, 255.0) / 255;
    const double min = std::min({r, g, b});
    const double max = std::max({r, g, b});
    pV = max;
    const double delta = max - min;
    if (delta < 0.00001 && delta > -0.00001) return;
    pS = delta / max;
    const double dR = ((max - r) / 6 + delta / 2) / delta;
    const double dG = ((max - g) / 6 + delta / 2) / delta;
    const double dB = ((max - b) / 6 + delta / 2) / delta;
    if (r == max)
        pH = dB - dG;
    else if (g == max)
        pH = 1.0 / 3 + dR - dB;
    else if (b == max)
        pH = 2.0 / 3 + dG - dR;
    if (pH < 0) pH += 1;
    if (pH > 1) pH -= 1;
}

} // namespace game
