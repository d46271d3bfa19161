// Drawing a part of a surface: BitBltDeluxe and StretchBltDeluxe, onto a colour context and into
// another sprite surface through its mask.
#include "graphics/kelSprite3.h"

#include "Surface.h"
#include "graphics/SpriteTestSupport.h"
#include "platform/gdi/GdiObjects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

using namespace platform;
using namespace game;
using testing_support::Backdrop;
using testing_support::Busy;
using testing_support::Canvas;
using testing_support::FastPaths;
using testing_support::PictureFolder;

namespace {

constexpr int kPictureWidth = 6, kPictureHeight = 5;

// The picture pixel (u, v), or nothing when (u, v) lies outside the picture.
bool InPicture(int u, int v) {
    return u >= 0 && u < kPictureWidth && v >= 0 && v < kPictureHeight;
}

// A part of the picture placed on the canvas: destination rectangle, source origin and, for a
// stretch, the whole-number enlargement on each axis (1 for a plain blit).
struct Part {
    const char* what;
    int left, top, width, height, srcLeft, srcTop, scaleX = 1, scaleY = 1;

    // The picture pixel that lands on canvas pixel (x, y); false where the part shows nothing.
    bool Source(int x, int y, int& u, int& v) const {
        const int i = x - left, j = y - top;
        if (i < 0 || i >= width || j < 0 || j >= height) return false;
        u = srcLeft + i / scaleX;
        v = srcTop + j / scaleY;
        return InPicture(u, v);
    }
};

// The destination context's colours decide what the mask blit leaves (GDI's rule for a
// monochrome source); the masked draw has a fast path for the play field's white and black.
struct DeluxeCase {
    bool fastPaths;
    COLORREF background, text;
};

void PrintTo(const DeluxeCase& c, std::ostream* os) {
    *os << (c.fastPaths ? "fast paths" : "general path") << ", background " << c.background
        << ", text " << c.text;
}

class SpriteDeluxe : public testing::TestWithParam<DeluxeCase> {
protected:
    PictureFolder pictures;
    const std::string busy = pictures.Write("busy.gif", kPictureWidth, kPictureHeight, Busy);
    const FastPaths paths{GetParam().fastPaths};

    // What a sprite leaves on canvas pixel (x, y) with the destination colours of this case.
    COLORREF SpriteOver(const Part& part, int x, int y) const {
        int u = 0, v = 0;
        if (!part.Source(x, y, u, v)) return Backdrop(x, y);
        const COLORREF p = Busy(u, v);
        if (p == 0) return Backdrop(x, y) & GetParam().background;
        return (Backdrop(x, y) & GetParam().text) | p;
    }
    void PrepareCanvas(Canvas& canvas) const {
        SetBkColor(canvas.hdc, GetParam().background);
        SetTextColor(canvas.hdc, GetParam().text);
    }
};

const Part kBlitParts[] = {
    {"inside both", 2, 3, 3, 2, 1, 2},
    {"cut at the canvas's left and top", -1, -2, 4, 4, 2, 0},
    {"cut at the picture's right and bottom", 5, 4, 6, 5, 3, 2},
    {"cut at the canvas's right and bottom", 9, 8, 5, 4, 0, 0},
};

TEST_P(SpriteDeluxe, BitBltDrawsThePartOfASpriteWithItsSeeThroughPixelsWhateverTheOperation) {
    kelSprite3 s;
    s.Initialize(true, -1, -1, -1, busy, 0);
    for (const Part& part : kBlitParts)
        for (const std::uint32_t paint : {SRCCOPY, SRCINVERT}) { // a sprite does not use it
            SCOPED_TRACE(testing::Message() << part.what << ", paint " << std::hex << paint);
            Canvas canvas(12, 10);
            PrepareCanvas(canvas);
            s.BitBltDeluxe(canvas.hdc, nullptr, part.left, part.top, part.width, part.height,
                           part.srcLeft, part.srcTop, paint);
            for (int y = 0; y < canvas.Height(); ++y)
                for (int x = 0; x < canvas.Width(); ++x)
                    ASSERT_EQ(canvas.At(x, y), SpriteOver(part, x, y)) << x << "," << y;
        }
}

const Part kStretchParts[] = {
    {"twice as wide, three times as high", 1, 0, 8, 9, 2, 1, 2, 3},
    {"cut at the canvas's right and bottom", 7, 6, 8, 9, 1, 0, 2, 3},
    {"the source's own size", 3, 2, 4, 3, 1, 1, 1, 1},
};

TEST_P(SpriteDeluxe, StretchBltScalesThePartOfASpriteWithItsSeeThroughPixels) {
    kelSprite3 s;
    s.Initialize(true, -1, -1, -1, busy, 0);
    for (const Part& part : kStretchParts) {
        SCOPED_TRACE(part.what);
        Canvas canvas(12, 10);
        PrepareCanvas(canvas);
        s.StretchBltDeluxe(canvas.hdc, nullptr, part.left, part.top, part.width, part.height,
                           part.srcLeft, part.srcTop, part.width / part.scaleX,
                           part.height / part.scaleY, SRCINVERT);
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x)
                ASSERT_EQ(canvas.At(x, y), SpriteOver(part, x, y)) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Colours, SpriteDeluxe,
                         testing::Values(DeluxeCase{true, RGB(255, 255, 255), RGB(0, 0, 0)},
                                         DeluxeCase{false, RGB(255, 255, 255), RGB(0, 0, 0)},
                                         DeluxeCase{true, RGB(0, 255, 255), RGB(255, 0, 0)},
                                         DeluxeCase{false, RGB(0, 255, 255), RGB(255, 0, 0)}));

// A surface without mask: its black is an ordinary colour and the caller's raster operation
// combines the part with the destination.
struct PaintCase {
    const char* name;
    std::uint32_t paint;
    COLORREF (*combine)(COLORREF picture, COLORREF destination);
};

const PaintCase kPaints[] = {
    {"SRCCOPY", SRCCOPY, [](COLORREF p, COLORREF) { return p; }},
    {"SRCAND", SRCAND, [](COLORREF p, COLORREF d) { return p & d; }},
    {"SRCPAINT", SRCPAINT, [](COLORREF p, COLORREF d) { return p | d; }},
    {"SRCINVERT", SRCINVERT, [](COLORREF p, COLORREF d) { return (p ^ d) & 0xFFFFFFu; }},
};

class SurfaceDeluxe : public testing::Test {
protected:
    PictureFolder pictures;
    const std::string busy = pictures.Write("busy.gif", kPictureWidth, kPictureHeight, Busy);

    static void ExpectPainted(const Canvas& canvas, const Part& part, const PaintCase& paint) {
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x) {
                int u = 0, v = 0;
                const COLORREF want = part.Source(x, y, u, v)
                                          ? paint.combine(Busy(u, v), Backdrop(x, y))
                                          : Backdrop(x, y);
                ASSERT_EQ(canvas.At(x, y), want) << x << "," << y;
            }
    }
};

TEST_F(SurfaceDeluxe, BitBltCombinesThePartWithTheCallersOperation) {
    kelSprite3 s;
    s.Initialize(false, -1, -1, -1, busy, 0);
    for (const PaintCase& paint : kPaints)
        for (const Part& part : kBlitParts) {
            SCOPED_TRACE(testing::Message() << paint.name << ", " << part.what);
            Canvas canvas(12, 10);
            s.BitBltDeluxe(canvas.hdc, nullptr, part.left, part.top, part.width, part.height,
                           part.srcLeft, part.srcTop, paint.paint);
            ExpectPainted(canvas, part, paint);
        }
}

TEST_F(SurfaceDeluxe, StretchBltCombinesTheScaledPartWithTheCallersOperation) {
    kelSprite3 s;
    s.Initialize(false, -1, -1, -1, busy, 0);
    for (const PaintCase& paint : kPaints)
        for (const Part& part : kStretchParts) {
            SCOPED_TRACE(testing::Message() << paint.name << ", " << part.what);
            Canvas canvas(12, 10);
            s.StretchBltDeluxe(canvas.hdc, nullptr, part.left, part.top, part.width, part.height,
                               part.srcLeft, part.srcTop, part.width / part.scaleX,
                               part.height / part.scaleY, paint.paint);
            ExpectPainted(canvas, part, paint);
        }
}

// Drawing a part into another sprite surface through its mask: the target turns opaque exactly
// where the drawn part is opaque (a surface without mask is opaque all over), and keeps its own
// pixels elsewhere.
TEST_F(SurfaceDeluxe, DrawingAPartIntoASpriteMakesItOpaqueWhereThePartIs) {
    const std::int32_t own = RGB(50, 60, 70);
    struct Case {
        const char* what;
        bool sourceHasMask, stretch;
        Part part;
    } cases[] = {
        {"sprite, blit", true, false, {"", 2, 1, 4, 3, 1, 1}},
        {"sprite, stretch", true, true, {"", 1, 0, 8, 6, 2, 2, 2, 2}},
        {"no mask, blit", false, false, {"", 2, 1, 4, 3, 1, 1}},
        {"no mask, stretch", false, true, {"", 1, 0, 8, 6, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kelSprite3 source;
        source.Initialize(c.sourceHasMask, -1, -1, -1, busy, 0);
        kelSprite3 target;
        target.Initialize(true, 10, 7, 0, "", -1); // see-through all over
        // Opaque pixels of its own: one in the corner, one just right of the part.
        target.DrawRectangle(0, 6, 1, 7, own);
        target.DrawRectangle(c.part.left + c.part.width, 1, c.part.left + c.part.width + 1, 2, own);
        const Part& p = c.part;
        if (c.stretch)
            source.StretchBltDeluxe(target.MainHDC(), target.MaskHDC(), p.left, p.top, p.width,
                                    p.height, p.srcLeft, p.srcTop, p.width / p.scaleX,
                                    p.height / p.scaleY, SRCCOPY);
        else
            source.BitBltDeluxe(target.MainHDC(), target.MaskHDC(), p.left, p.top, p.width,
                                p.height, p.srcLeft, p.srcTop, SRCCOPY);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 10; ++x) {
                int u = 0, v = 0;
                std::int32_t want = -2;
                if ((x == 0 && y == 6) || (x == p.left + p.width && y == 1)) want = own;
                if (p.Source(x, y, u, v)) {
                    const COLORREF picture = Busy(u, v);
                    if (picture != 0 || !c.sourceHasMask)
                        want = static_cast<std::int32_t>(picture); // black of a surface: opaque
                }
                EXPECT_EQ(target.GetPixel(x, y), want) << x << "," << y;
            }
    }
}

} // namespace
