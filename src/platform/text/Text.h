// The text room's Windows names: DrawTextA (with the DT_ flags the game uses) and
// GetTextExtentPoint32A, drawing and measuring text in the font selected into a device context.
// Behind them: fontconfig matches the LOGFONT to a face (FontMatch.cpp) and FreeType renders and
// measures its glyphs (FontFace.cpp, GlyphCache.cpp); TextLayout.cpp and TextPainter.cpp place
// and paint them.
#pragma once

#include "platform/gdi/Gdi.h"

namespace platform {

// DrawTextA format flags.
constexpr unsigned DT_TOP = 0x0000;
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;
constexpr unsigned DT_BOTTOM = 0x0008;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_NOCLIP = 0x0100;
constexpr unsigned DT_CALCRECT = 0x0400;
constexpr unsigned DT_NOPREFIX = 0x0800;

// Text.
int DrawTextA(HDC hdc, const char* text, int length, RECT* rect, unsigned format);
BOOL GetTextExtentPoint32A(HDC hdc, const char* text, int length, POINT* size);

} // namespace platform
