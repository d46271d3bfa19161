// Creation, selection and deletion of GDI objects and device contexts.
#include "platform/gdi/GdiObjects.h"

#include "platform/gdi/SpriteRuns.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace platform {

namespace {

// Makes, selects, describes and frees the drawing objects and contexts behind the handles. A
// context holds one bitmap, pen, brush and font at a time, and selectedIn on each object counts
// the contexts holding it. Selecting swaps a slot and hands back the old object, which the caller
// puts back or deletes; an object still held cannot be deleted, so it must be deselected or its
// context destroyed first. Stock objects are built once, shared, and left out of the live count.
// Bitmaps also stamp their rows from one global counter so that caches can spot changes.
int gLive = 0;
// Shared by all bitmaps, so two separate writes never get the same stamp, even when they hit
// different bitmaps.
std::uint64_t gWriteCounter = 0;

// Chosen: Bitmaps that cannot be made. No pixels, or more than this, are refused like a failed
// allocation: GDI answers 0, callers report it.
constexpr std::int64_t kMaxBitmapPixels = std::int64_t{1} << 28;

// The GdiObject constructor has already counted the object, so one is taken off again here. The
// destructor skips stock objects, so flag and decrement belong together.
template <class T> T* MakeStock(T* object) {
    object->stock = true;
    --gLive; // stock objects live for the whole process and are not counted
    return object;
}

Bitmap* DefaultBitmap() {
    // Each memory context starts with the same 1 x 1 monochrome stock bitmap, as in GDI.
    static Bitmap* bitmap = MakeStock(new Bitmap(1, 1, true));
    return bitmap;
}

Bitmap* ScreenBitmap() {
    // Stands for the display in GetDC(0); drawing into it does nothing useful.
    static Bitmap* bitmap = MakeStock(new Bitmap(1, 1, false));
    return bitmap;
}

// Only counts; holding an object gives the context no ownership, and Release never deletes at
// zero.
void Hold(GdiObject* object) {
    ++object->selectedIn;
}
void Release(GdiObject* object) {
    --object->selectedIn;
}

} // namespace

GdiObject::GdiObject(GdiKind k) : kind(k) {
    ++gLive;
}
GdiObject::~GdiObject() {
    if (!stock) --gLive;
}

// Expects sizes already checked by CreateBitmap, since a negative one would turn into a huge count
// here. Only the vector for the chosen format is filled; the other stays empty.
Bitmap::Bitmap(int w, int h, bool mono)
    : GdiObject(GdiKind::Bitmap), width(w), height(h), monochrome(mono) {
    const auto count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (mono)
        bits.assign(count, 0);
    else
        colour.assign(count, 0);
    // Creation counts as a write to every row, so a new bitmap's stamps differ from those of any
    // earlier one.
    lastWrite = ++gWriteCounter;
    rowStamp.assign(static_cast<std::size_t>(h), lastWrite);
}

// Defined here because the header only forward-declares SpriteRuns, and destroying the unique_ptr
// needs the full type.
Bitmap::~Bitmap() = default;

// Rows are half-open and clipped: Touch(-2, 3) stamps rows 0 to 2. An empty or reversed range uses
// up no stamp, which GeneralBlit relies on when it wrote no row.
void Bitmap::Touch(int top, int bottom) {
    top = std::max(top, 0);
    bottom = std::min(bottom, height);
    if (top >= bottom) return;
    const std::uint64_t stamp = ++gWriteCounter;
    lastWrite = stamp;
    std::fill(rowStamp.begin() + top, rowStamp.begin() + bottom, stamp);
}

Pen::Pen(int s, int w, COLORREF c) : GdiObject(GdiKind::Pen), style(s), width(w), colour(c) {}
Brush::Brush(bool n, COLORREF c) : GdiObject(GdiKind::Brush), null(n), colour(c) {}
Font::Font(const LOGFONTA& lf) : GdiObject(GdiKind::Font), logFont(lf) {}

DeviceContext::DeviceContext()
    : bitmap(DefaultBitmap()), pen(static_cast<Pen*>(GetStockObject(BLACK_PEN))),
      brush(static_cast<Brush*>(GetStockObject(WHITE_BRUSH))),
      font(static_cast<Font*>(GetStockObject(SYSTEM_FONT))) {
    Hold(bitmap);
    Hold(pen);
    Hold(brush);
    Hold(font);
    // A context is not a GdiObject, so it keeps the live count itself.
    ++gLive;
}

// Lets go of the selected objects without deleting them; their owner can delete them from now on.
DeviceContext::~DeviceContext() {
    Release(bitmap);
    Release(pen);
    Release(brush);
    Release(font);
    --gLive;
}

int GdiLiveObjects() {
    return gLive;
}

HDC GetDC(void*) {
    auto* dc = new DeviceContext();
    dc->screen = true;
    // Swapped by hand, because SelectObject refuses any bitmap for a screen context. The hold on
    // the default bitmap has to be given back or its count would drift.
    Release(dc->bitmap);
    dc->bitmap = ScreenBitmap();
    Hold(dc->bitmap);
    return dc;
}

int ReleaseDC(void*, HDC hdc) {
    // A memory context is refused and stays alive; DeleteDC is the call that ends it.
    if (hdc == nullptr || !hdc->screen) return 0;
    delete hdc;
    return 1;
}

HDC CreateCompatibleDC(HDC) {
    return new DeviceContext();
}

BOOL DeleteDC(HDC hdc) {
    if (hdc == nullptr) return 0;
    delete hdc;
    return 1;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    if (hdc == nullptr) return nullptr;
    // Compatible means "like the bitmap the context holds": a fresh memory context gives a
    // monochrome bitmap, the screen a colour one.
    return CreateBitmap(width, height, 1, hdc->bitmap->monochrome ? 1 : 32, nullptr);
}

HBITMAP CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel,
                     const void* bits) {
    if (width <= 0 || height <= 0 || planes != 1) return nullptr;
    // Widened before multiplying: 65536 x 65536 is 2^32, which does not fit 32 bits and could slip
    // past the limit.
    if (static_cast<std::int64_t>(width) * height > kMaxBitmapPixels) return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 32) return nullptr;
    Bitmap* bitmap = nullptr;
    try {
        bitmap = new Bitmap(width, height, bitsPerPixel == 1);
    } catch (const std::bad_alloc&) {
        // If a pixel vector cannot be allocated, the already built GdiObject base is destroyed on
        // the way out, so the live count is right again.
        return nullptr;
    }
    if (bits != nullptr) {
        if (bitmap->monochrome) {
            // Word-aligned rows of packed bits, most significant bit first, as GDI takes them.
            const auto* src = static_cast<const std::uint8_t*>(bits);
            // Bytes per source row, rounded up to 16 bits: width 17 gives 4. Pixel x = 10 is then
            // read from byte 1, shifted right by 5.
            const int stride = ((width + 15) / 16) * 2;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    bitmap->BitRow(y)[x] = (src[y * stride + x / 8] >> (7 - x % 8)) & 1;
        } else {
            // Colour rows have no padding, so the caller's buffer must hold width * height * 4
            // bytes.
            std::memcpy(bitmap->colour.data(), bits, bitmap->colour.size() * 4);
            for (auto& pixel : bitmap->colour) pixel &= 0x00FFFFFFu; // the top byte stays 0
        }
    }
    return bitmap;
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    return new Pen(style, width, colour);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    return new Brush(false, colour);
}

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
    if (logFont == nullptr) return nullptr;
    return new Font(*logFont);
}

// The first call builds the whole set, whatever the index; later calls return the same pointers.
// The DeviceContext constructor casts the results to Pen, Brush and Font, so each index must keep
// its kind.
HGDIOBJ GetStockObject(int index) {
    static Brush* whiteBrush = MakeStock(new Brush(false, RGB(255, 255, 255)));
    static Brush* blackBrush = MakeStock(new Brush(false, RGB(0, 0, 0)));
    static Brush* nullBrush = MakeStock(new Brush(true, 0));
    static Pen* whitePen = MakeStock(new Pen(PS_SOLID, 1, RGB(255, 255, 255)));
    static Pen* blackPen = MakeStock(new Pen(PS_SOLID, 1, RGB(0, 0, 0)));
    static Pen* nullPen = MakeStock(new Pen(PS_NULL, 1, 0));
    static Font* fixedFont = [] {
        LOGFONTA lf;
        lf.lfHeight = 12;
        lf.lfWidth = 9;
        lf.lfWeight = FW_NORMAL;
        lf.lfPitchAndFamily = 1; // FIXED_PITCH
        std::strcpy(lf.lfFaceName, "Courier");
        return MakeStock(new Font(lf));
    }();
    static Font* systemFont = [] {
        LOGFONTA lf;
        lf.lfHeight = 16;
        lf.lfWeight = FW_BOLD;
        std::strcpy(lf.lfFaceName, "System");
        return MakeStock(new Font(lf));
    }();
    switch (index) {
    case WHITE_BRUSH:
        return whiteBrush;
    case BLACK_BRUSH:
        return blackBrush;
    case NULL_BRUSH:
        return nullBrush;
    case WHITE_PEN:
        return whitePen;
    case BLACK_PEN:
        return blackPen;
    case NULL_PEN:
        return nullPen;
    case ANSI_FIXED_FONT:
        return fixedFont;
    case SYSTEM_FONT:
        return systemFont;
    default:
        return nullptr;
    }
}

namespace {
// The cast is unchecked, so the caller must have matched the object's kind to the slot.
// Reselecting the current object drops its count and raises it again, for no net change.
template <class T> HGDIOBJ Swap(T*& slot, GdiObject* object) {
    T* previous = slot;
    Release(previous);
    slot = static_cast<T*>(object);
    Hold(object);
    return previous;
}
} // namespace

// Null means nothing was changed. Otherwise the result is the object that was held before, which
// Selection keeps to restore later.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    if (hdc == nullptr || object == nullptr) return nullptr;
    switch (object->kind) {
    case GdiKind::Bitmap: {
        auto* bitmap = static_cast<Bitmap*>(object);
        // A bitmap can be selected into one memory context at a time, and never into the
        // screen.
        if (hdc->screen || (!bitmap->stock && bitmap->selectedIn > 0 && hdc->bitmap != bitmap))
            return nullptr;
        return Swap(hdc->bitmap, object);
    }
    case GdiKind::Pen:
        return Swap(hdc->pen, object);
    case GdiKind::Brush:
        return Swap(hdc->brush, object);
    case GdiKind::Font:
        return Swap(hdc->font, object);
    }
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
    if (object == nullptr) return 0;
    // Reports success without deleting, so callers may pass on whatever SelectObject gave them.
    if (object->stock) return 1;
    // Mended: Deleting a selected object is refused, as GDI does; it would leave a dangling handle.
    if (object->selectedIn > 0) return 0;
    delete object;
    return 1;
}

int GetObjectA(HGDIOBJ object, int size, void* out) {
    if (object == nullptr) return 0;
    switch (object->kind) {
    case GdiKind::Bitmap: {
        const auto* bitmap = static_cast<const Bitmap*>(object);
        BITMAP record;
        record.bmWidth = bitmap->width;
        record.bmHeight = bitmap->height;
        record.bmPlanes = 1;
        record.bmBitsPixel = bitmap->monochrome ? 1 : 32;
        // Describes packed GDI rows, not the storage here: a monochrome width of 17 reports 4
        // bytes, while bits keeps 17 per row.
        record.bmWidthBytes =
            bitmap->monochrome ? ((bitmap->width + 15) / 16) * 2 : bitmap->width * 4;
        // A null buffer asks for the size needed. A short buffer gets only the first bytes of the
        // record.
        if (out == nullptr) return static_cast<int>(sizeof(BITMAP));
        const int n = std::min<int>(size, sizeof(BITMAP));
        std::memcpy(out, &record, static_cast<std::size_t>(std::max(n, 0)));
        return n;
    }
    case GdiKind::Font: {
        const auto* font = static_cast<const Font*>(object);
        if (out == nullptr) return static_cast<int>(sizeof(LOGFONTA));
        const int n = std::min<int>(size, sizeof(LOGFONTA));
        std::memcpy(out, &font->logFont, static_cast<std::size_t>(std::max(n, 0)));
        return n;
    }
    case GdiKind::Pen:
    case GdiKind::Brush:
        return 0;
    }
    return 0;
}

// The handle is only lent: the hold count does not change and the context keeps the object
// selected.
HGDIOBJ GetCurrentObject(HDC hdc, int kind) {
    if (hdc == nullptr) return nullptr;
    switch (kind) {
    case OBJ_PEN:
        return hdc->pen;
    case OBJ_BRUSH:
        return hdc->brush;
    case OBJ_FONT:
        return hdc->font;
    case OBJ_BITMAP:
        return hdc->bitmap;
    default:
        return nullptr;
    }
}

COLORREF SetBkColor(HDC hdc, COLORREF colour) {
    if (hdc == nullptr) return CLR_INVALID;
    // Dropping the top byte keeps a stored colour from ever equalling CLR_INVALID, and lets
    // MaskedBitBlt compare it directly with white.
    return std::exchange(hdc->bkColour, colour & 0x00FFFFFFu);
}
COLORREF SetTextColor(HDC hdc, COLORREF colour) {
    if (hdc == nullptr) return CLR_INVALID;
    return std::exchange(hdc->textColour, colour & 0x00FFFFFFu);
}
COLORREF GetTextColor(HDC hdc) {
    return hdc ? hdc->textColour : CLR_INVALID;
}
int SetBkMode(HDC hdc, int mode) {
    // Neither mode is 0, so 0 clearly means failure and the old mode stays.
    if (hdc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(hdc->bkMode, mode);
}
int GetBkMode(HDC hdc) {
    return hdc ? hdc->bkMode : 0;
}

} // namespace platform
