// Small GDI routines that draw straight onto a device context, the font-description reader
// and the colour conversions the world's colour tests rest on.
#pragma once

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <string>

namespace platform {
class Form;
}

namespace game {

// Chosen: The drawing scratch record lives here, beside the routines that share it, so that the
// graphics library does not depend on the game shell. Like the GDI objects it refers to, it is
// only valid inside one call; between calls it holds stale values.
struct GdiScratch {
    platform::LOGFONTA mFont;
    platform::HFONT mNewFont = nullptr;
    platform::HGDIOBJ mOldFont = nullptr;
    platform::RECT mTextRect;
    std::int32_t mRight = 0;
    std::int32_t mBottom = 0;
    std::int32_t mOldBkMode = 0;
    platform::HPEN mNewPen = nullptr;
    platform::HGDIOBJ mOldPen = nullptr;
    platform::POINT mPoint;
    platform::HPEN mNullPen = nullptr;
    platform::HBRUSH mBrush = nullptr;
    platform::HGDIOBJ mOldBrush = nullptr;
};
extern GdiScratch gGdiScratch;

// Chosen: The text routine's form. DrawTextBox sets and reads this form's font object (kelForm's
// while the game runs). The graphics library cannot see the shell, so the shell hands it over at
// start-up; until then a hidden form of this module's own serves, which keeps the routines
// usable in tools and tests.
void SetTextForm(platform::Form* pForm);
platform::Form& TextForm();

void ReadFontDescription(platform::Form& pForm, platform::LOGFONTA& pDescription);

void DrawTextBox(platform::HDC pHDC, const std::string& pText, const std::string& pFontName,
                 double pSize, bool pBold, bool pItalic, std::int32_t pLeft, std::int32_t pTop,
                 std::int32_t pWidth, std::int32_t pHeight, std::int32_t pColor,
                 std::int32_t pStyle, double pFontAngle, std::int32_t pRight, std::int32_t pBottom,
                 std::int32_t pFontWidth, std::int32_t pFontHeight, bool& pClip);

void DrawSolidLine(platform::HDC pHDC, std::int32_t pX1, std::int32_t pY1, std::int32_t pX2,
                   std::int32_t pY2, std::int32_t pColor, std::int32_t pWidth);

void FillBox(platform::HDC pHDC, std::int32_t pLeft, std::int32_t pTop, std::int32_t pRight,
             std::int32_t pBottom, std::int32_t pColor);

void SplitColour(std::int32_t pColor, double& pR, double& pG, double& pB);

void RgbToHsv(double pR, double pG, double pB, double& pH, double& pS, double& pV);

} // namespace game
