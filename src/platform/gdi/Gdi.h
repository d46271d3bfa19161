// The GDI room's Windows names: the small part of Win32 GDI the game draws with. Covers memory
// device contexts (GetDC, CreateCompatibleDC, DeleteDC), colour and monochrome bitmaps
// (CreateCompatibleBitmap, CreateBitmap), pens, brushes and fonts as objects (CreatePen,
// CreateSolidBrush, CreateFontIndirectA, GetStockObject, SelectObject, DeleteObject, GetObjectA),
// colours and modes (SetBkColor, SetTextColor, SetBkMode), pixels and shapes (GetPixel,
// SetPixelV, Rectangle, Ellipse, Polygon, MoveToEx, LineTo) and blits (BitBlt, StretchBlt).
// Behind them: no library, our own row loops over the bitmaps in GdiObjects.cpp, Raster.cpp,
// Shapes.cpp, SpriteRuns.cpp and PixelFill.cpp. Drawing text is the text room's (Text.h).
// The calls keep their Windows names and argument orders so the drawing code reads like the
// original.
#pragma once

#include <cstdint>

namespace platform {

using COLORREF = std::uint32_t; // R + 256*G + 65536*B
using BOOL = int;

constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 255) | ((g & 255) << 8) | ((b & 255) << 16));
}
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

struct GdiObject;
struct Bitmap;
struct Pen;
struct Brush;
struct Font;
struct DeviceContext;

using HGDIOBJ = GdiObject*;
using HBITMAP = Bitmap*;
using HPEN = Pen*;
using HBRUSH = Brush*;
using HFONT = Font*;
using HDC = DeviceContext*;

struct POINT {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct RECT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// The 24-byte BITMAP record that GetObjectA fills for a bitmap.
struct BITMAP {
    std::int32_t bmType = 0;
    std::int32_t bmWidth = 0;
    std::int32_t bmHeight = 0;
    std::int32_t bmWidthBytes = 0;
    std::uint16_t bmPlanes = 0;
    std::uint16_t bmBitsPixel = 0;
    void* bmBits = nullptr;
};

// The 60-byte ANSI LOGFONT record.
struct LOGFONTA {
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[32] = {};
};
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA must keep its Windows size");

// Raster operations.
constexpr std::uint32_t SRCCOPY = 0x00CC0020;
constexpr std::uint32_t SRCPAINT = 0x00EE0086;
constexpr std::uint32_t SRCAND = 0x008800C6;
constexpr std::uint32_t SRCINVERT = 0x00660046;
constexpr std::uint32_t SRCERASE = 0x00440328;
constexpr std::uint32_t NOTSRCCOPY = 0x00330008;
constexpr std::uint32_t NOTSRCERASE = 0x001100A6;
constexpr std::uint32_t MERGEPAINT = 0x00BB0226;
constexpr std::uint32_t PATCOPY = 0x00F00021;
constexpr std::uint32_t PATINVERT = 0x005A0049;
constexpr std::uint32_t DSTINVERT = 0x00550009;
constexpr std::uint32_t BLACKNESS = 0x00000042;
constexpr std::uint32_t WHITENESS = 0x00FF0062;

// Pen styles, background modes, stock objects.
constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int SYSTEM_FONT = 13;

// Font weights and output qualities (lfQuality).
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr std::uint8_t NONANTIALIASED_QUALITY = 3;

} // namespace platform

// Handles convert to HGDIOBJ as in Windows, which needs the objects' full types.
#include "platform/gdi/GdiObjects.h"

namespace platform {

// Device contexts.
HDC GetDC(void* window); // GetDC(0): the screen
int ReleaseDC(void* window, HDC hdc);
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);

// Objects.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel,
                     const void* bits);
HPEN CreatePen(int style, int width, COLORREF colour);
HBRUSH CreateSolidBrush(COLORREF colour);
HFONT CreateFontIndirectA(const LOGFONTA* logFont);
HGDIOBJ GetStockObject(int index);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
int GetObjectA(HGDIOBJ object, int size, void* out);
HGDIOBJ GetCurrentObject(HDC hdc, int kind);
constexpr int OBJ_PEN = 1;
constexpr int OBJ_BRUSH = 2;
constexpr int OBJ_FONT = 6;
constexpr int OBJ_BITMAP = 7;

// Colours and modes of a context.
COLORREF SetBkColor(HDC hdc, COLORREF colour);
COLORREF SetTextColor(HDC hdc, COLORREF colour);
// Kept: Windows has it beside SetTextColor; the game never asks, the tests read a colour back.
COLORREF GetTextColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);

// Pixels and shapes.
COLORREF GetPixel(HDC hdc, int x, int y);
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF colour);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
BOOL LineTo(HDC hdc, int x, int y);

// Blits.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
            std::uint32_t rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, std::uint32_t rop);

// Not a Windows call: draws a sprite exactly as BitBlt(mask, SRCAND) followed by
// BitBlt(colour, SRCPAINT) would, but copies only the sprite's opaque runs when that gives the
// same pixels. Both source contexts are read at (srcX, srcY).
BOOL MaskedBitBlt(HDC dest, int x, int y, int width, int height, HDC colourSrc, HDC maskSrc,
                  int srcX, int srcY);

} // namespace platform
