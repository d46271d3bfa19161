// The drawing API under random operations with extreme coordinates and sizes: sprite surfaces,
// tiled sprites, the drawing helpers and the text routine, drawing onto a small canvas and into
// each other. Whatever the numbers, nothing may overflow, read or write out of bounds, or run
// away with time or memory; the errors the sprite layer raises on purpose are caught.
//
// Sizes that would really be allocated are kept small so that a run stays fast; sizes at the
// ends of the range, which the layers must refuse, are passed as they come.
#include "graphics/kelSprite3.h"
#include "graphics/kelSprites3.h"
#include "graphics/modGraphic.h"
#include "platform/gdi/Gdi.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/text/Text.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

using namespace platform;
using namespace game;

namespace {

// Values at which 32-bit arithmetic tends to break: INT32_MIN has no positive counterpart, 1 << 30
// doubled is one past INT32_MAX, and 65536 squared needs 33 bits.
constexpr std::int32_t kSpecial[] = {
    INT32_MIN, INT32_MIN + 1, -(1 << 30), -65536, -181,  -180,    -179,          -2,       -1, 0, 1,
    2,         179,           180,        181,    65536, 1 << 30, INT32_MAX - 1, INT32_MAX};

// A coordinate: mostly near the canvas, often at the ends of the range.
std::int32_t Coordinate(FuzzedDataProvider& in) {
    // Two of the four choices fall in -400 to 400, one is a special value and one is any 32-bit
    // number. The canvas is at most 64 by 48, so even the near ones often lie outside it.
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return in.PickValueInArray(kSpecial);
    case 1:
        return in.ConsumeIntegral<std::int32_t>();
    default:
        return in.ConsumeIntegralInRange(-400, 400);
    }
}

// A size that is either small enough to allocate quickly or one the layers refuse.
std::int32_t Side(FuzzedDataProvider& in) {
    // Random sides stop at 70, so two of them make at most 4900 pixels, under the 5000 that Step
    // allows a surface. The values from -2 to 0 try empty and negative sizes.
    if (in.ConsumeBool()) return in.PickValueInArray(kSpecial);
    return in.ConsumeIntegralInRange(-2, 70);
}

// Predicts whether a layer turns a size down: a side below 1, or more than limit pixels. Step
// passes such sizes on and skips only those that would be costly to allocate. The limit itself
// still counts as accepted: 16384 by 16384 is exactly 1 << 28 and gives false.
bool Refused(std::int64_t width, std::int64_t height, double limit) {
    return width < 1 || height < 1 || static_cast<double>(width) * height > limit;
}

double Real(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: {
        // NaN fails every ordered comparison, so a range check written the wrong way round lets it
        // through. -0.4 truncates to 0 but floors to -1. The last two lie half a unit past the
        // ends of int32: truncation brings them back in range, rounding away from zero does not.
        constexpr double kOdd[] = {std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   1e300,
                                   -1e300,
                                   -0.4,
                                   2147483647.5,
                                   -2147483648.5};
        return in.PickValueInArray(kOdd);
    }
    case 1:
        return Coordinate(in);
    default:
        return in.ConsumeFloatingPointInRange(-500.0, 500.0);
    }
}

std::int32_t Colour(FuzzedDataProvider& in) {
    // The negative values have their top byte set, outside the 24 bits of an RGB colour, so the
    // callee has to cope with more than plain colours.
    if (in.ConsumeBool()) return in.PickValueInArray({0, 0xFFFFFF, -1, -2, 0x123456});
    return in.ConsumeIntegral<std::int32_t>();
}

std::uint32_t Rop(FuzzedDataProvider& in) {
    // The whole list is built before one entry is picked, so the random code at its end uses up
    // input on each call, chosen or not. PATCOPY, PATINVERT, DSTINVERT, BLACKNESS and WHITENESS
    // need no source pixels, unlike the rest of the named codes.
    return in.PickValueInArray({SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, SRCERASE, NOTSRCCOPY,
                                NOTSRCERASE, MERGEPAINT, PATCOPY, PATINVERT, DSTINVERT, BLACKNESS,
                                WHITENESS, in.ConsumeIntegral<std::uint32_t>()});
}

// A colour bitmap in a memory context: the play field's stand-in.
struct Canvas {
    explicit Canvas(int width, int height) {
        hdc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        old = SelectObject(hdc, bitmap);
        // GDI expands a monochrome source through these two colours, so a mask drawn onto the
        // canvas comes out black and white.
        SetBkColor(hdc, RGB(255, 255, 255));
        SetTextColor(hdc, RGB(0, 0, 0));
    }
    ~Canvas() {
        // GDI does not delete a bitmap that is still selected into a context, so the former object
        // goes back first.
        SelectObject(hdc, old);
        DeleteObject(bitmap);
        DeleteDC(hdc);
    }
    HDC hdc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// All that one input draws with. It lives through all the steps of that input, so each step meets
// the surfaces as earlier ones left them, and drawing may well come before the first Initialize.
struct World {
    Canvas canvas;
    std::array<kelSprite3, 2> sprites;
    kelSprites3 tiles;

    World(int width, int height) : canvas(width, height) {}

    kelSprite3& Sprite(FuzzedDataProvider& in) { return sprites[in.ConsumeIntegralInRange(0, 1)]; }

    // Where a drawing call lands: the canvas, or a surface's colour image or mask.
    HDC Target(FuzzedDataProvider& in) {
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return Sprite(in).MainHDC();
        case 1: {
            // A surface may have no mask context, in which case the canvas takes the drawing.
            const HDC mask = Sprite(in).MaskHDC();
            return mask != nullptr ? mask : canvas.hdc;
        }
        default:
            return canvas.hdc;
        }
    }
    // Gives a mask for about one call in four, and null otherwise or when the chosen surface has
    // none. The surface is picked independently of Target's, so image and mask may differ in size.
    HDC MaskOrNone(FuzzedDataProvider& in) {
        return in.ConsumeIntegralInRange(0, 3) == 0 ? Sprite(in).MaskHDC() : nullptr;
    }
};

// Decodes one operation from the input and runs it; 20 falls to the default case. Changing this
// range or the draws below changes what saved inputs mean. C++ leaves open the order in which
// draws within one argument list happen, so replaying an input relies on the same compiler.
void Step(World& w, FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 20)) {
    case 0: { // a blank surface
        const std::int32_t width = Side(in), height = Side(in);
        // A refused size goes through whatever its numbers, while an accepted one may have at most
        // 5000 pixels: 70 by 70 runs, 180 by 180 (32400) is skipped. The product is formed in 64
        // bits, as two 32-bit sides can overflow 32.
        if (!Refused(width, height, 1 << 28) && static_cast<std::int64_t>(width) * height > 5000)
            return;
        w.Sprite(in).Initialize(in.ConsumeBool(), width, height, Colour(in), "", Colour(in));
        return;
    }
    case 1: {
        kelSprite3& s = w.Sprite(in);
        const std::int32_t width = Side(in), height = Side(in);
        if (!Refused(width, height, 1 << 28) && static_cast<std::int64_t>(width) * height > 5000)
            return;
        switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0:
            s.Size(width, height);
            return;
        case 1:
            s.SetWidth(width);
            return;
        default:
            s.SetHeight(height);
            return;
        }
    }
    case 2: {
        kelSprite3& s = w.Sprite(in);
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            s.Cls();
            return;
        case 1:
            s.SetBackColor(Colour(in));
            return;
        case 2:
            s.SetTransparentColor(Colour(in));
            return;
        default:
            s.SetSprite(in.ConsumeBool());
            return;
        }
    }
    case 3:
        w.Sprite(in).DrawRectangle(Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in),
                                   Colour(in));
        return;
    case 4:
        (void)w.Sprite(in).GetPixel(Coordinate(in), Coordinate(in));
        return;
    case 5: {
        // The target is picked separately from the source, so a surface may be drawn onto itself
        // here and in the blits below.
        kelSprite3& s = w.Sprite(in);
        s.BitBlt(w.Target(in), w.MaskOrNone(in), Coordinate(in), Coordinate(in));
        return;
    }
    case 6: {
        kelSprite3& s = w.Sprite(in);
        s.BitBltDeluxe(w.Target(in), w.MaskOrNone(in), Coordinate(in), Coordinate(in),
                       Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in), Rop(in));
        return;
    }
    case 7: {
        kelSprite3& s = w.Sprite(in);
        s.StretchBlt(w.Target(in), w.MaskOrNone(in), Coordinate(in), Coordinate(in), Coordinate(in),
                     Coordinate(in));
        return;
    }
    case 8: {
        kelSprite3& s = w.Sprite(in);
        // Nothing ties these numbers to each other or to the surface's size, so a sum of two of
        // them can pass the end of int32, as INT32_MAX + 400 does.
        s.StretchBltDeluxe(w.Target(in), w.MaskOrNone(in), Coordinate(in), Coordinate(in),
                           Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in),
                           Coordinate(in), Coordinate(in), Rop(in));
        return;
    }
    case 9: {
        kelSprite3& s = w.Sprite(in);
        // Zero and negative numbers are stored too, and they stay set for later steps. The results
        // below are dropped, since only surviving the calls matters.
        s.NumberX = Coordinate(in);
        s.NumberY = Coordinate(in);
        (void)s.WidthOne();
        (void)s.HeightOne();
        return;
    }
    case 10: { // a tiled sprite
        const std::int32_t width =
            in.ConsumeBool() ? Coordinate(in) : in.ConsumeIntegralInRange(-2, 400);
        const std::int32_t height =
            in.ConsumeBool() ? Coordinate(in) : in.ConsumeIntegralInRange(-2, 400);
        // The usual range ends at 400 by 400, or 160000 pixels, which stays under this cap. Larger
        // sizes are passed on only when they exceed kMaxTiledPixels.
        if (!Refused(width, height, kMaxTiledPixels) &&
            static_cast<std::int64_t>(width) * height > 200000)
            return;
        w.tiles.Initialize(in.ConsumeBool(), width, height,
                           in.ConsumeBool() ? &w.Sprite(in) : nullptr);
        return;
    }
    case 11:
        w.tiles.FillSprite(w.Sprite(in), in.ConsumeBool());
        return;
    case 12:
        w.tiles.DrawRectangle(Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in),
                              Colour(in));
        return;
    case 13:
        (void)w.tiles.GetPixel(Real(in), Real(in));
        return;
    case 14:
        w.tiles.BitBlt(w.Target(in), w.MaskOrNone(in), Coordinate(in), Coordinate(in));
        return;
    case 15:
        w.tiles.StretchBlt(w.Target(in), w.MaskOrNone(in), Coordinate(in), Coordinate(in),
                           Coordinate(in), Coordinate(in));
        return;
    case 16:
        FillBox(w.Target(in), Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in),
                Colour(in));
        return;
    case 17: {
        const std::int32_t width =
            in.ConsumeBool() ? Coordinate(in) : in.ConsumeIntegralInRange(0, 12);
        DrawSolidLine(w.Target(in), Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in),
                      Colour(in), width);
        return;
    }
    // Two numbers lead here, so text is drawn about twice as often as any other single operation.
    case 18:
    case 19: {
        const std::string text = in.ConsumeRandomLengthString(12);
        // Mostly sizes a game would use; now and then one of no number or of no end.
        const double size = in.ConsumeIntegralInRange(0, 7) == 0
                                ? Real(in)
                                : in.ConsumeFloatingPointInRange(-40.0, 120.0);
        // DT_VCENTER and DT_BOTTOM take effect only together with DT_SINGLELINE, hence the pairs;
        // the last entry tries arbitrary flag combinations.
        const std::int32_t style = in.PickValueInArray(
            {0, static_cast<std::int32_t>(DT_RIGHT), static_cast<std::int32_t>(DT_CENTER),
             static_cast<std::int32_t>(DT_SINGLELINE | DT_VCENTER),
             static_cast<std::int32_t>(DT_SINGLELINE | DT_BOTTOM | DT_RIGHT),
             static_cast<std::int32_t>(DT_CALCRECT), in.ConsumeIntegral<std::int32_t>()});
        const double angle = in.ConsumeBool() ? Real(in) : 0.0;
        const std::int32_t left = Coordinate(in), top = Coordinate(in);
        const std::int32_t width = Coordinate(in), height = Coordinate(in);
        const std::int32_t right = in.ConsumeBool() ? Coordinate(in) : 0;
        const std::int32_t bottom = in.ConsumeBool() ? Coordinate(in) : 0;
        // Glyphs are capped at 2048 pixels, which are slow to draw: extreme font sizes are rare.
        const auto fontSize = [&in] {
            // Of the eight kinds, 0 gives any coordinate, 1 to 3 a size from -64 to 64, and 4 to 7
            // give 0.
            const int kind = in.ConsumeIntegralInRange(0, 7);
            return kind == 0 ? Coordinate(in) : kind < 4 ? in.ConsumeIntegralInRange(-64, 64) : 0;
        };
        const std::int32_t fontWidth = fontSize();
        const std::int32_t fontHeight = fontSize();
        bool clip = in.ConsumeBool();
        DrawTextBox(w.Target(in), text, in.PickValueInArray({"Arial", "Courier New", "Nope"}), size,
                    in.ConsumeBool(), in.ConsumeBool(), left, top, width, height, Colour(in), style,
                    angle, right, bottom, fontWidth, fontHeight, clip);
        return;
    }
    default: {
        // The loader's scale at its ends, then an enlargement of a surface into the tiles.
        kelSprite3& s = w.Sprite(in);
        const double sx = in.ConsumeFloatingPointInRange(0.0, 1e6);
        const double sy = in.ConsumeFloatingPointInRange(0.0, 1e6);
        const double width = s.Width() * sx, height = s.Height() * sy;
        // The same gate as for the tiled sprite above, on doubles: a 70 by 70 surface scaled by 6
        // both ways makes 176400 pixels and passes.
        if (!(width * height > kMaxTiledPixels) && width * height > 200000) return;
        // Converting a double that does not fit int32 is undefined behaviour, so both sides are
        // first brought into -1 to 2e9. The -1 keeps the size invalid instead of turning it into a
        // real one.
        w.tiles.Initialize(true, static_cast<std::int32_t>(std::fmin(std::fmax(width, -1.0), 2e9)),
                           static_cast<std::int32_t>(std::fmin(std::fmax(height, -1.0), 2e9)), &s);
        return;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // An empty input still works: the provider returns the low end of each range once its data has
    // run out, which gives a canvas of 1 by 1 and no steps.
    World world(in.ConsumeIntegralInRange(1, 64), in.ConsumeIntegralInRange(1, 48));
    // The cap bounds the time a long input can take. Data that runs out within a step does not
    // stop it, as the remaining draws return their lowest values.
    for (int steps = 0; steps < 64 && in.remaining_bytes() > 0; ++steps) {
        try {
            // An error ends only its own step, and the next one goes on with the world as the
            // failed call left it. Other exceptions are not caught, so the fuzzer reports them as
            // crashes.
            Step(world, in);
        } catch (const RuntimeError&) {
            // The sprite layer's own errors: video memory, "Can't reverse".
        }
    }
    return 0;
}
