// The drawing operations of the sprite surface: pixels, lines, rectangles and ellipses with their
// own border, polygons and text, and the font for that text. On a sprite each shape is drawn into
// the mask first, in black with the same pen width, so that everything drawn becomes opaque and
// the mask keeps matching the colour image.
#include "graphics/kelSprite3.h"

#include "graphics/modGraphic.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/Rounding.h"
#include "platform/text/Text.h"
#include "platform/window/Form.h"

#include <climits>
#include <cstdint>
#include <string>

namespace game {

using namespace platform;

namespace {

// Chosen: A surface without mask and a negative BackColor is painted black: a negative colour
// has no meaning to a pen or brush, so it paints black, like a new image.
// Chosen: Negative drawing colours. The same holds for every colour a drawing operation is given
// (but -2 for DrawPixel on a sprite, which is see-through).
COLORREF AsColour(std::int32_t colour) {
    return colour < 0 ? RGB(0, 0, 0) : static_cast<COLORREF>(colour) & 0x00FFFFFFu;
}

// Draws one shape with a solid pen and, when `brush` is given, a solid brush, both made,
// selected, put back and deleted inside the call.
template <class Shape>
void WithPen(HDC hdc, std::int32_t penWidth, COLORREF pen, const COLORREF* brush, Shape&& shape) {
    const HPEN newPen = CreatePen(PS_SOLID, penWidth, pen);
    const HGDIOBJ oldPen = SelectObject(hdc, newPen);
    HBRUSH newBrush = nullptr;
    HGDIOBJ oldBrush = nullptr;
    if (brush != nullptr) {
        newBrush = CreateSolidBrush(*brush);
        oldBrush = SelectObject(hdc, newBrush);
    }
    shape(hdc);
    if (brush != nullptr) {
        SelectObject(hdc, oldBrush);
        DeleteObject(newBrush);
    }
    SelectObject(hdc, oldPen);
    DeleteObject(newPen);
}

// Writes the text in `font` and `colour` with a transparent background; the background mode and
// the font are put back, the text colour stays as set.
void TextInto(HDC hdc, HFONT font, const std::string& text, RECT rect, unsigned format,
              COLORREF colour) {
    const HGDIOBJ oldFont = SelectObject(hdc, font);
    const int oldBkMode = GetBkMode(hdc);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, colour);
    DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    SetBkMode(hdc, oldBkMode);
    SelectObject(hdc, oldFont);
}

} // namespace

void kelSprite3::Font(const std::string& pName, double pSize, bool pBold, bool pItalic) {
    Form& form = TextForm();
    form.Font().name = pName;
    form.Font().size = pSize;
    form.Font().bold = pBold;
    form.Font().italic = pItalic;
    ReadFontDescription(form, mFont);
}

float kelSprite3::FontWidth(const std::string& pText) const {
    return static_cast<float>(TextForm().Font().TextWidth(Utf8ToCp1252(pText)));
}

float kelSprite3::FontHeight(const std::string& pText) const {
    return static_cast<float>(TextForm().Font().TextHeight(Utf8ToCp1252(pText)));
}

void kelSprite3::DrawPixel(std::int32_t pLeft, std::int32_t pTop, std::int32_t pColor) {
    if (mSprite && mMaskHDC != nullptr) {
        SetPixelV(mMaskHDC, pLeft, pTop, pColor == -2 ? RGB(255, 255, 255) : RGB(0, 0, 0));
        if (pColor == -2) pColor = 0;
    }
    SetPixelV(mMainHDC, pLeft, pTop, AsColour(pColor));
}

void kelSprite3::DrawLine(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2, std::int32_t pY2,
                          std::int32_t pColor, std::int32_t pWidth) {
    const auto line = [&](HDC hdc) {
        MoveToEx(hdc, pX1, pY1, nullptr);
        LineTo(hdc, pX2, pY2);
    };
    if (mSprite && mMaskHDC != nullptr) WithPen(mMaskHDC, pWidth, RGB(0, 0, 0), nullptr, line);
    WithPen(mMainHDC, pWidth, AsColour(pColor), nullptr, line);
}

void kelSprite3::DrawRectangle(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2,
                               std::int32_t pY2, std::int32_t pColor) {
    DrawRectangleDeluxe(pX1, pY1, pX2, pY2, pColor, 1, pColor);
}

void kelSprite3::DrawRectangleDeluxe(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2,
                                     std::int32_t pY2, std::int32_t pColor,
                                     std::int32_t pBorderWidth, std::int32_t pBorderColor) {
    const auto rectangle = [&](HDC hdc) { Rectangle(hdc, pX1, pY1, pX2, pY2); };
    const COLORREF black = RGB(0, 0, 0), fill = AsColour(pColor);
    if (mSprite && mMaskHDC != nullptr) WithPen(mMaskHDC, pBorderWidth, black, &black, rectangle);
    WithPen(mMainHDC, pBorderWidth, AsColour(pBorderColor), &fill, rectangle);
}

void kelSprite3::DrawEllipse(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2, std::int32_t pY2,
                             std::int32_t pColor) {
    DrawEllipseDeluxe(pX1, pY1, pX2, pY2, pColor, 1, pColor);
}

void kelSprite3::DrawEllipseDeluxe(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2,
                                   std::int32_t pY2, std::int32_t pColor, std::int32_t pWidthBorder,
                                   std::int32_t pColorBorder) {
    const auto ellipse = [&](HDC hdc) { Ellipse(hdc, pX1, pY1, pX2, pY2); };
    const COLORREF black = RGB(0, 0, 0), fill = AsColour(pColor);
    if (mSprite && mMaskHDC != nullptr) WithPen(mMaskHDC, pWidthBorder, black, &black, ellipse);
    WithPen(mMainHDC, pWidthBorder, AsColour(pColorBorder), &fill, ellipse);
}

void kelSprite3::DrawPolygon(std::span<const POINT> pPoints, std::int32_t pColor,
                             std::int32_t pBorderWidth, std::int32_t pBorderColor) {
    const int count = pPoints.size() > INT_MAX ? INT_MAX : static_cast<int>(pPoints.size());
    const auto polygon = [&](HDC hdc) { Polygon(hdc, pPoints.data(), count); };
    const COLORREF black = RGB(0, 0, 0), fill = AsColour(pColor);
    if (mSprite && mMaskHDC != nullptr) WithPen(mMaskHDC, pBorderWidth, black, &black, polygon);
    WithPen(mMainHDC, pBorderWidth, AsColour(pBorderColor), &fill, polygon);
}

void kelSprite3::DrawText(const std::string& pText, std::int32_t pLeft, std::int32_t pTop,
                          std::int32_t pColor, std::int32_t pStyle, double pFontAngle,
                          std::int32_t pRight, std::int32_t pBottom, std::int32_t pFontWidth,
                          std::int32_t pFontHeight) {
    LOGFONTA font = mFont;
    if (pFontWidth > 0) font.lfWidth = pFontWidth;
    if (pFontHeight > 0) font.lfHeight = pFontHeight;
    if (pFontAngle > 0) {
        font.lfEscapement = RoundEven(pFontAngle * 180 / 3.14159265358979 * 10);
        font.lfOrientation = font.lfEscapement;
    }
    // Mended: Text on a sprite is not smoothed. The mask can only say opaque or see-through, so
    // smoothed edges would leave tinted pixels in see-through places that the next draw of the
    // sprite would add to whatever lies below; unsmoothed, every pixel of the text is both
    // opaque and exactly its colour.
    if (mSprite) font.lfQuality = NONANTIALIASED_QUALITY;
    // Kept: The default text rectangle reaches Width - pLeft and Height - pTop, not the surface's
    // far edges. Mended: Extreme coordinates. Those edges are worked out in 64 bits.
    RECT rect;
    rect.left = pLeft;
    rect.top = pTop;
    rect.right = pRight > 0 ? pRight : Clamp32(std::int64_t{mWidth} - pLeft);
    rect.bottom = pBottom > 0 ? pBottom : Clamp32(std::int64_t{mHeight} - pTop);
    // The style is a set of flag bits: adding DT_NOCLIP is done on the bits, which cannot overflow.
    const unsigned format = static_cast<std::uint32_t>(pStyle) + DT_NOCLIP;
    // Mended: Names drawn as written. The text reaches DrawTextA in the ANSI code page.
    const std::string ansi = Utf8ToCp1252(pText);
    const HFONT newFont = CreateFontIndirectA(&font);
    if (mSprite && mMaskHDC != nullptr)
        TextInto(mMaskHDC, newFont, ansi, rect, format, RGB(0, 0, 0));
    TextInto(mMainHDC, newFont, ansi, rect, format, AsColour(pColor));
    DeleteObject(newFont);
}

} // namespace game
