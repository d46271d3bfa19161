// The objects behind the GDI handles. Only the platform layer and its tests look inside them.
#pragma once

#include "platform/gdi/Gdi.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

enum class GdiKind { Bitmap, Pen, Brush, Font };

struct GdiObject {
    explicit GdiObject(GdiKind kind);
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    virtual ~GdiObject();

    const GdiKind kind;
    bool stock = false; // stock objects are never deleted
    int selectedIn = 0; // how many contexts hold it; a selected object cannot be deleted
};

class SpriteRuns;

// Chosen: Bitmap pixel order. A colour bitmap keeps one 32-bit pixel per point as 0x00RRGGBB,
// the display's own order, so a frame can be shown without converting it. A monochrome bitmap
// keeps one byte per point, 0 or 1, which keeps the row loops simple and fast.
struct Bitmap : GdiObject {
    Bitmap(int width, int height, bool monochrome);
    ~Bitmap() override;

    const int width;
    const int height;
    const bool monochrome;
    std::vector<std::uint32_t> colour; // width * height, colour bitmaps only
    std::vector<std::uint8_t> bits;    // width * height, monochrome bitmaps only

    std::uint32_t* ColourRow(int y) { return colour.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* ColourRow(int y) const {
        return colour.data() + static_cast<std::size_t>(y) * width;
    }
    std::uint8_t* BitRow(int y) { return bits.data() + static_cast<std::size_t>(y) * width; }
    const std::uint8_t* BitRow(int y) const {
        return bits.data() + static_cast<std::size_t>(y) * width;
    }

    // Every write records the rows it changed, so that caches derived from the pixels (the
    // opaque runs of a sprite) rebuild only what changed.
    void Touch(int top, int bottom);
    std::uint64_t RowStamp(int y) const { return rowStamp[static_cast<std::size_t>(y)]; }
    std::uint64_t LastWrite() const { return lastWrite; }

    // The opaque runs of this mask drawn over a colour image; built on first use.
    std::unique_ptr<SpriteRuns> runs;

private:
    std::vector<std::uint64_t> rowStamp;
    std::uint64_t lastWrite = 0;
};

struct Pen : GdiObject {
    Pen(int style, int width, COLORREF colour);
    int style;
    int width;
    COLORREF colour;
};

struct Brush : GdiObject {
    Brush(bool null, COLORREF colour);
    bool null;
    COLORREF colour;
};

struct Font : GdiObject {
    explicit Font(const LOGFONTA& logFont);
    LOGFONTA logFont;
};

struct DeviceContext {
    DeviceContext();
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    bool screen = false; // GetDC(0): the display; its compatible bitmaps are colour
    Bitmap* bitmap;      // a fresh memory context holds a 1 x 1 monochrome bitmap, as in GDI
    Pen* pen;
    Brush* brush;
    Font* font;
    COLORREF bkColour = RGB(255, 255, 255);
    COLORREF textColour = RGB(0, 0, 0);
    int bkMode = OPAQUE;
    POINT position;
};

// Pixel conversions between COLORREF and the colour bitmap's 0x00RRGGBB.
constexpr std::uint32_t ToPixel(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF FromPixel(std::uint32_t p) {
    return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}
// Chosen: Monochrome bitmaps from colours. A colour written into one becomes 1 when its
// luminance is above half: nearer white than black.
constexpr std::uint8_t ToBit(COLORREF c) {
    const unsigned r = c & 0xFFu, g = (c >> 8) & 0xFFu, b = (c >> 16) & 0xFFu;
    return (299 * r + 587 * g + 114 * b) * 2 > 255 * 1000 ? 1 : 0;
}

// Selects a new object of a context's own in place of the one it selected before (deleted), or,
// the first time, of the object the context came with (kept in original to put back later).
template <class T> void ReplaceOwned(HDC hdc, T* fresh, T*& owned, HGDIOBJ& original) {
    const HGDIOBJ previous = SelectObject(hdc, fresh);
    if (owned == nullptr)
        original = previous;
    else
        DeleteObject(owned);
    owned = fresh;
}

// Number of live non-stock objects and contexts; tests use it to see that nothing leaks.
int GdiLiveObjects();

// Tests and benchmarks switch the fast raster paths off to compare against the general path.
void SetRasterFastPaths(bool enabled);
bool RasterFastPaths();

} // namespace platform
