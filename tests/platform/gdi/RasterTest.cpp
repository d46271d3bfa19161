/*
 * Checks a GDI drawing layer pixel by pixel: blits, stretches, masked sprite draws, shapes, single
 * pixels and object lifetimes. A test builds small Surfaces, draws through their hdc and reads the
 * result back with Get, SamePixels or Picture. A FastPaths guard chooses for its own scope between
 * the fast and the general drawing code, so a test either runs both against values worked out by
 * hand or draws one scene both ways and compares. Random input comes from generators with constant
 * seeds, so a failing round comes back on the next run. Objects are selected out of a context
 * before they are deleted, an order that the object test checks for bitmaps.
 */
#include "Surface.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace platform;
using testing_support::FastPaths;
using testing_support::SamePixels;
using testing_support::Surface;

namespace {

// Expected results written out per operation, independently of the truth-table evaluation.
struct RopCase {
    const char* name;
    std::uint32_t rop;
    // Works on full 32-bit values, so a complement also sets bits above the pixel. The caller must
    // mask the result: with 0xFFFFFF for colour, with 1 for monochrome. For NOTSRCCOPY with s = 0
    // this gives 0xFFFFFFFF, which masks to white or to 1.
    std::function<std::uint32_t(std::uint32_t p, std::uint32_t s, std::uint32_t d)> expect;
};

// Operands an operation ignores are left unnamed. Both RasterOperations tests loop over this
// table, so a new row is tested on colour and monochrome destinations, by fast and general code
// alike.
const RopCase kRops[] = {
    {"SRCCOPY", SRCCOPY, [](auto, auto s, auto) { return s; }},
    {"SRCAND", SRCAND, [](auto, auto s, auto d) { return s & d; }},
    {"SRCPAINT", SRCPAINT, [](auto, auto s, auto d) { return s | d; }},
    {"SRCINVERT", SRCINVERT, [](auto, auto s, auto d) { return s ^ d; }},
    {"SRCERASE", SRCERASE, [](auto, auto s, auto d) { return s & ~d; }},
    {"NOTSRCCOPY", NOTSRCCOPY, [](auto, auto s, auto) { return ~s; }},
    {"NOTSRCERASE", NOTSRCERASE, [](auto, auto s, auto d) { return ~(s | d); }},
    {"MERGEPAINT", MERGEPAINT, [](auto, auto s, auto d) { return ~s | d; }},
    {"PATCOPY", PATCOPY, [](auto p, auto, auto) { return p; }},
    {"PATINVERT", PATINVERT, [](auto p, auto, auto d) { return p ^ d; }},
    {"DSTINVERT", DSTINVERT, [](auto, auto, auto d) { return ~d; }},
    {"BLACKNESS", BLACKNESS, [](auto, auto, auto) { return 0u; }},
    {"WHITENESS", WHITENESS, [](auto, auto, auto) { return ~0u; }},
};

TEST(RasterOperations, OnColourDestinations) {
    std::mt19937 rng(1);
    for (const bool fast : {true, false}) {
        const FastPaths paths(fast);
        for (const RopCase& c : kRops) {
            SCOPED_TRACE(std::string(c.name) + (fast ? " fast" : " general"));
            Surface src(7, 5), dest(7, 5), before(7, 5);
            src.Randomise(rng);
            dest.Randomise(rng);
            // The blit under test overwrites dest, so its old pixels are kept here as the d
            // operand. The copy has to come after Randomise and before the operation.
            BitBlt(before.hdc, 0, 0, 7, 5, dest.hdc, 0, 0, SRCCOPY);
            // The three channels differ, so a pattern drawn with red and blue exchanged would fail
            // PATCOPY and PATINVERT.
            const HBRUSH brush = CreateSolidBrush(RGB(10, 200, 30));
            const HGDIOBJ oldBrush = SelectObject(dest.hdc, brush);
            BitBlt(dest.hdc, 0, 0, 7, 5, src.hdc, 0, 0, c.rop);
            // The brush has to leave the context before DeleteObject, because GDI does not delete
            // an object that is still selected.
            SelectObject(dest.hdc, oldBrush);
            DeleteObject(brush);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 7; ++x)
                    ASSERT_EQ(dest.Get(x, y),
                              c.expect(RGB(10, 200, 30), src.Get(x, y), before.Get(x, y)) &
                                  0xFFFFFFu)
                        << x << "," << y;
        }
    }
}

TEST(RasterOperations, OnMonochromeDestinations) {
    std::mt19937 rng(2);
    std::bernoulli_distribution coin;
    for (const bool fast : {true, false}) {
        const FastPaths paths(fast);
        for (const RopCase& c : kRops) {
            SCOPED_TRACE(std::string(c.name) + (fast ? " fast" : " general"));
            Surface src(6, 4, true), dest(6, 4, true);
            int before[4][6];
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 6; ++x) {
                    src.Set(x, y, coin(rng) ? RGB(255, 255, 255) : 0);
                    dest.Set(x, y, coin(rng) ? RGB(255, 255, 255) : 0);
                    // Read back through Get rather than kept from the coin, so d is what the
                    // bitmap really stored, reduced to 0 or 1.
                    before[y][x] = dest.Get(x, y) ? 1 : 0;
                }
            // A light brush is a 1 in a monochrome bitmap.
            const HBRUSH brush = CreateSolidBrush(RGB(200, 200, 200));
            const HGDIOBJ oldBrush = SelectObject(dest.hdc, brush);
            BitBlt(dest.hdc, 0, 0, 6, 4, src.hdc, 0, 0, c.rop);
            SelectObject(dest.hdc, oldBrush);
            DeleteObject(brush);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 6; ++x) {
                    const std::uint32_t s = src.Get(x, y) ? 1 : 0;
                    // The pattern operand is 1 because the brush is light. Only the lowest bit
                    // counts: NOTSRCCOPY with s = 1 gives 0xFFFFFFFE, which masks to 0, and
                    // PATINVERT with d = 1 gives 1 ^ 1 = 0.
                    const std::uint32_t want = c.expect(1, s, before[y][x]) & 1;
                    ASSERT_EQ(dest.Get(x, y), want ? RGB(255, 255, 255) : 0u) << x << "," << y;
                }
        }
    }
}

TEST(MonochromeConversion, ColourToMonoMarksTheSourceBackgroundColour) {
    for (const bool fast : {true, false}) {
        const FastPaths paths(fast);
        Surface colour(4, 1), mono(4, 1, true);
        colour.Set(0, 0, RGB(10, 20, 30));
        colour.Set(1, 0, RGB(0, 0, 0));
        colour.Set(2, 0, RGB(255, 255, 255));
        colour.Set(3, 0, RGB(10, 20, 31));
        // The key colour is read from the source context, not from the destination. A pixel
        // becomes 1 only on an exact match: pixel 3 differs from the key by one step of blue and
        // must still become 0.
        SetBkColor(colour.hdc, RGB(10, 20, 30));
        BitBlt(mono.hdc, 0, 0, 4, 1, colour.hdc, 0, 0, SRCCOPY);
        EXPECT_EQ(mono.Get(0, 0), RGB(255, 255, 255)) << fast;
        EXPECT_EQ(mono.Get(1, 0), 0u) << fast;
        EXPECT_EQ(mono.Get(2, 0), 0u) << fast; // white is not special, only the key colour
        EXPECT_EQ(mono.Get(3, 0), 0u) << fast;
    }
}

TEST(MonochromeConversion, MonoToColourUsesTheDestinationColours) {
    for (const bool fast : {true, false}) {
        const FastPaths paths(fast);
        for (const std::uint32_t rop : {SRCCOPY, SRCAND, SRCPAINT}) {
            Surface mono(2, 1, true), colour(2, 1);
            mono.Set(0, 0, RGB(255, 255, 255));
            mono.Set(1, 0, 0);
            colour.Fill(RGB(0x33, 0x55, 0xF0));
            SetBkColor(colour.hdc, RGB(200, 100, 50)); // what 1 becomes
            SetTextColor(colour.hdc, RGB(7, 8, 9));    // what 0 becomes
            BitBlt(colour.hdc, 0, 0, 2, 1, mono.hdc, 0, 0, rop);
            // The monochrome pixel is first turned into a full colour and only then combined with
            // d, channel by channel. For SRCAND the 1 pixel gives 200 & 0x33 = 0, 100 & 0x55 =
            // 0x44 and 50 & 0xF0 = 0x30.
            const COLORREF d = RGB(0x33, 0x55, 0xF0), one = RGB(200, 100, 50), zero = RGB(7, 8, 9);
            const COLORREF want1 = rop == SRCCOPY ? one : rop == SRCAND ? (one & d) : (one | d);
            const COLORREF want0 = rop == SRCCOPY ? zero : rop == SRCAND ? (zero & d) : (zero | d);
            EXPECT_EQ(colour.Get(0, 0), want1) << fast << " " << rop;
            EXPECT_EQ(colour.Get(1, 0), want0) << fast << " " << rop;
        }
    }
}

// Each of the three pixels is drawn by another route: pixel 0 by SetPixelV, pixel 1 by a brush,
// pixel 2 by a pen, and they must agree. The greys 127 and 128 fix the threshold. Pure green
// counts as white while red and blue count as black, so the channels are weighted; a plain average
// would give green 85 and turn it black.
TEST(MonochromeConversion, PensBrushesAndPixelsTakeTheNearerOfBlackAndWhite) {
    struct Case {
        COLORREF colour;
        bool one;
    } cases[] = {{RGB(255, 255, 255), true},  {RGB(0, 0, 0), false},    {RGB(128, 128, 128), true},
                 {RGB(127, 127, 127), false}, {RGB(0, 255, 0), true},   {RGB(255, 0, 0), false},
                 {RGB(0, 0, 255), false},     {RGB(148, 190, 57), true}};
    for (const Case& c : cases) {
        Surface mono(3, 1, true);
        SetPixelV(mono.hdc, 0, 0, c.colour);
        const HBRUSH brush = CreateSolidBrush(c.colour);
        const HGDIOBJ oldBrush = SelectObject(mono.hdc, brush);
        const HGDIOBJ oldPen = SelectObject(mono.hdc, GetStockObject(NULL_PEN));
        // With a null pen the fill stops one pixel short of the usual right and bottom edges, so
        // this rectangle covers just pixel (1, 0). Passing 2 and 1 as the far corner would fill
        // nothing.
        Rectangle(mono.hdc, 1, 0, 3, 2);
        SelectObject(mono.hdc, oldPen);
        const HPEN pen = CreatePen(PS_SOLID, 1, c.colour);
        SelectObject(mono.hdc, pen);
        MoveToEx(mono.hdc, 2, 0, nullptr);
        // The end point is left out, so the line from 2 to 3 sets pixel 2 alone and leaves the
        // brush's pixel as it is.
        LineTo(mono.hdc, 3, 0);
        SelectObject(mono.hdc, oldPen);
        SelectObject(mono.hdc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
        const COLORREF want = c.one ? RGB(255, 255, 255) : 0;
        EXPECT_EQ(mono.Get(0, 0), want) << std::hex << c.colour;
        EXPECT_EQ(mono.Get(1, 0), want) << std::hex << c.colour;
        EXPECT_EQ(mono.Get(2, 0), want) << std::hex << c.colour;
    }
}

TEST(Clipping, BlitsAreCutAtEachSideOfTheDestinationAndTheSource) {
    struct Case {
        const char* side;
        int x, y, sx, sy;
    } cases[] = {{"left", -2, 1, 0, 0},        {"top", 1, -2, 0, 0},
                 {"right", 4, 1, 0, 0},        {"bottom", 1, 4, 0, 0},
                 {"source left", 1, 1, -2, 0}, {"source bottom", 1, 1, 0, 2}};
    for (const bool fast : {true, false}) {
        const FastPaths paths(fast);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.side) + (fast ? " fast" : " general"));
            Surface src(4, 4), dest(6, 6);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) src.Set(x, y, RGB(x + 1, y + 1, 9));
            dest.Fill(RGB(50, 50, 50));
            BitBlt(dest.hdc, c.x, c.y, 4, 4, src.hdc, c.sx, c.sy, SRCCOPY);
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 6; ++x) {
                    // (u, v) is the source pixel that belongs at (x, y). Cutting one side must not
                    // slide the rest: in the "source left" case, x = 1 and sx = -2, so columns 1
                    // and 2 map to u = -2 and -1 and stay grey, while columns 3 and 4 receive
                    // source columns 0 and 1.
                    const int u = x - c.x + c.sx, v = y - c.y + c.sy;
                    const bool inside = x - c.x >= 0 && x - c.x < 4 && y - c.y >= 0 &&
                                        y - c.y < 4 && u >= 0 && u < 4 && v >= 0 && v < 4;
                    ASSERT_EQ(dest.Get(x, y), inside ? RGB(u + 1, v + 1, 9) : RGB(50, 50, 50))
                        << x << "," << y;
                }
        }
    }
}

TEST(Clipping, ShapesStayInsideTheBitmap) {
    Surface s(5, 5);
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    const HGDIOBJ oldBrush = SelectObject(s.hdc, brush);
    const HGDIOBJ oldPen = SelectObject(s.hdc, GetStockObject(NULL_PEN));
    // This fills the whole bitmap with the brush colour, row 2 included, so black found there
    // later can only come from the line.
    Rectangle(s.hdc, -100, -100, 100, 100);
    Ellipse(s.hdc, -50, -50, 60, 60);
    // Brings back the context's original pen, the black one that draws the line below. With the
    // null pen still selected the line would leave no mark.
    SelectObject(s.hdc, oldPen);
    MoveToEx(s.hdc, -2000000000, 2, nullptr);
    // The ends lie 4,000,000,000 pixels apart, more than a signed 32-bit int can hold, and only
    // five of those pixels fall inside the bitmap.
    LineTo(s.hdc, 2000000000, 2); // must neither crash nor take forever
    SelectObject(s.hdc, oldBrush);
    DeleteObject(brush);
    EXPECT_EQ(s.Get(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(s.Get(4, 4), RGB(1, 2, 3));
    EXPECT_EQ(s.Get(0, 2), RGB(0, 0, 0)); // the long black line crosses the middle row
    EXPECT_EQ(s.Get(4, 2), RGB(0, 0, 0));
}

TEST(StretchBlt, WholeNumberEnlargementMakesExactBlocks) {
    for (const bool fast : {true, false}) {
        const FastPaths paths(fast);
        Surface src(5, 4), dest(15, 24);
        std::mt19937 rng(3);
        src.Randomise(rng);
        // The factors differ, 15 / 5 = 3 across and 24 / 4 = 6 down, so mixing up the axes would
        // show. Destination (7, 13), for example, must equal source (7 / 3, 13 / 6) = (2, 2).
        StretchBlt(dest.hdc, 0, 0, 15, 24, src.hdc, 0, 0, 5, 4, SRCCOPY);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 15; ++x)
                ASSERT_EQ(dest.Get(x, y), src.Get(x / 3, y / 6)) << x << "," << y << " " << fast;
    }
}

TEST(StretchBlt, ShrinkMirrorAndSourceOutsideTheBitmap) {
    Surface src(4, 1), dest(4, 1);
    // Red holds the column plus one, so an expected red of 4 means source column 3.
    for (int x = 0; x < 4; ++x) src.Set(x, 0, RGB(x + 1, 0, 0));
    dest.Fill(RGB(9, 9, 9));
    // The samples agree with taking the centre of each destination pixel: (0 + 0.5) * 2 = 1 and (1
    // + 0.5) * 2 = 3.
    StretchBlt(dest.hdc, 0, 0, 2, 1, src.hdc, 0, 0, 4, 1, SRCCOPY); // halves: samples 1 and 3
    EXPECT_EQ(dest.Get(0, 0), RGB(2, 0, 0));
    EXPECT_EQ(dest.Get(1, 0), RGB(4, 0, 0));
    // A width of -4 starting at 3 covers columns 3 down to 0, so source column 0 lands in column 3
    // and source column 3 in column 0.
    StretchBlt(dest.hdc, 3, 0, -4, 1, src.hdc, 0, 0, 4, 1, SRCCOPY); // mirrored
    EXPECT_EQ(dest.Get(0, 0), RGB(4, 0, 0));
    EXPECT_EQ(dest.Get(3, 0), RGB(1, 0, 0));
    dest.Fill(RGB(9, 9, 9));
    StretchBlt(dest.hdc, 0, 0, 4, 1, src.hdc, 2, 0, 2, 1, SRCCOPY); // 2 -> 4, inside the source
    EXPECT_EQ(dest.Get(0, 0), RGB(3, 0, 0));
    EXPECT_EQ(dest.Get(3, 0), RGB(4, 0, 0));
    dest.Fill(RGB(9, 9, 9));
    // Only source column 3 exists, and it goes to column 0, where 4 & 9 = 0 gives black. SRCAND
    // shows that the other columns are skipped: reading the missing source as black would have
    // cleared them too.
    StretchBlt(dest.hdc, 0, 0, 4, 1, src.hdc, 3, 0, 4, 1, SRCAND); // 3 source columns missing
    EXPECT_EQ(dest.Get(0, 0), RGB(4, 0, 0) & RGB(9, 9, 9));
    EXPECT_EQ(dest.Get(1, 0), RGB(9, 9, 9)); // left as it was
}

// Width and height are the first coordinates outside, so x = 3 and y = 2 fail while (2, 1), the
// last pixel, succeeds. Both bitmap kinds must agree on this.
TEST(Pixels, GetPixelOutsideABitmapIsInvalid) {
    Surface colour(3, 2), mono(3, 2, true);
    for (const Surface* s : {&colour, &mono}) {
        EXPECT_EQ(GetPixel(s->hdc, -1, 0), CLR_INVALID);
        EXPECT_EQ(GetPixel(s->hdc, 0, -1), CLR_INVALID);
        EXPECT_EQ(GetPixel(s->hdc, 3, 0), CLR_INVALID);
        EXPECT_EQ(GetPixel(s->hdc, 0, 2), CLR_INVALID);
        EXPECT_NE(GetPixel(s->hdc, 2, 1), CLR_INVALID);
    }
    // Writing outside the bitmap reports failure through a return value of 0.
    EXPECT_EQ(SetPixelV(colour.hdc, 3, 0, RGB(1, 1, 1)), 0);
}

// Pixels that a shape covers, as a picture of '#' (pen), 'o' (brush) and '.' (untouched).
std::string Picture(const Surface& s) {
    std::string out;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            const COLORREF c = s.Get(x, y);
            // Only the exact red and blue that WithPenAndBrush uses are recognised. A pixel in a
            // wrong colour shows as '.', just like an untouched one.
            out += c == RGB(255, 0, 0) ? '#' : c == RGB(0, 0, 255) ? 'o' : '.';
        }
        out += '\n';
    }
    return out;
}

// Runs draw with a red pen and a blue brush selected into s, then restores the old objects and
// deletes its own. The callback has to draw through s.hdc, since only that context holds the pair
// Picture looks for.
void WithPenAndBrush(Surface& s, int penStyle, int penWidth, const std::function<void()>& draw) {
    const HPEN pen = CreatePen(penStyle, penWidth, RGB(255, 0, 0));
    const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    const HGDIOBJ oldPen = SelectObject(s.hdc, pen);
    const HGDIOBJ oldBrush = SelectObject(s.hdc, brush);
    draw();
    SelectObject(s.hdc, oldPen);
    SelectObject(s.hdc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// The right and bottom coordinates are exclusive: Rectangle(1, 1, 5, 4) with a pen covers columns
// 1 to 4 and rows 1 to 3. Without a pen, the strip where the outline would run on the right and
// bottom stays empty too, leaving columns 1 to 3 and rows 1 to 2. The ellipse shrinks the same
// way, from 6 x 5 to 5 x 4.
TEST(Shapes, EdgesFollowGdiRules) {
    struct Case {
        const char* name;
        int penStyle;
        std::function<void(HDC)> draw;
        // Holds the Picture of the 6 x 5 surface, top row first, with a newline after each row
        // including the last.
        const char* picture;
    } cases[] = {
        {"rectangle with pen", PS_SOLID, [](HDC h) { Rectangle(h, 1, 1, 5, 4); },
         "......\n.####.\n.#oo#.\n.####.\n......\n"},
        {"rectangle with null pen fills one less", PS_NULL, [](HDC h) { Rectangle(h, 1, 1, 5, 4); },
         "......\n.ooo..\n.ooo..\n......\n......\n"},
        {"rectangle given backwards", PS_NULL, [](HDC h) { Rectangle(h, 5, 4, 1, 1); },
         "......\n.ooo..\n.ooo..\n......\n......\n"},
        {"line leaves out its end point", PS_SOLID,
         [](HDC h) {
             MoveToEx(h, 0, 2, nullptr);
             LineTo(h, 5, 2);
         },
         "......\n......\n#####.\n......\n......\n"},
        {"zero-length line draws nothing", PS_SOLID,
         [](HDC h) {
             MoveToEx(h, 2, 2, nullptr);
             LineTo(h, 2, 2);
         },
         "......\n......\n......\n......\n......\n"},
        {"ellipse with null pen", PS_NULL, [](HDC h) { Ellipse(h, 0, 0, 6, 5); },
         ".ooo..\nooooo.\nooooo.\n.ooo..\n......\n"},
        {"ellipse with pen", PS_SOLID, [](HDC h) { Ellipse(h, 0, 0, 6, 5); },
         ".####.\n#oooo#\n#oooo#\n#oooo#\n.####.\n"},
    };
    for (const Case& c : cases) {
        Surface s(6, 5);
        WithPenAndBrush(s, c.penStyle, 1, [&] { c.draw(s.hdc); });
        EXPECT_EQ(Picture(s), c.picture) << c.name;
    }
}

TEST(Shapes, PolygonFillsInsideAndOutlines) {
    Surface s(6, 6);
    // Polygon vertices lie on the outline itself, so (4, 4) is drawn, unlike the far corner of a
    // Rectangle. The first point is not repeated at the end: the closing edge from (1, 4) back to
    // (1, 1) has to be drawn without it.
    const POINT square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
    WithPenAndBrush(s, PS_SOLID, 1, [&] { Polygon(s.hdc, square, 4); });
    EXPECT_EQ(Picture(s), "......\n.####.\n.#oo#.\n.#oo#.\n.####.\n......\n");
}

TEST(Objects, SelectionDeletionAndCompatibleBitmaps) {
    // Taken before the block, and compared after the Surface inside it has been destroyed. The
    // failed creations in between must not leave an object counted either.
    const int live = GdiLiveObjects();
    {
        const HDC screen = GetDC(nullptr);
        const HDC memory = CreateCompatibleDC(screen);
        const HBITMAP fromScreen = CreateCompatibleBitmap(screen, 4, 4);
        // A new memory context holds a monochrome bitmap until another is selected, so a bitmap
        // made compatible with it is monochrome as well.
        const HBITMAP fromMemory = CreateCompatibleBitmap(memory, 4, 4); // the classic trap
        ASSERT_NE(fromScreen, nullptr);
        EXPECT_FALSE(fromScreen->monochrome);
        EXPECT_TRUE(fromMemory->monochrome);
        EXPECT_EQ(CreateCompatibleBitmap(screen, -1, -1), nullptr);
        EXPECT_EQ(CreateCompatibleBitmap(screen, 0, 5), nullptr);
        // 65536 * 65536 is 2 to the power 32, which wraps to 0 in 32-bit arithmetic, so a size
        // check done in that width would let it through.
        EXPECT_EQ(CreateCompatibleBitmap(screen, 1 << 16, 1 << 16), nullptr); // too large

        const HGDIOBJ old = SelectObject(memory, fromScreen);
        // The refused deletion must leave the bitmap intact, because it is selected back out and
        // deleted successfully below.
        EXPECT_EQ(DeleteObject(fromScreen), 0); // still selected
        const HDC other = CreateCompatibleDC(screen);
        EXPECT_EQ(SelectObject(other, fromScreen), nullptr); // one context at a time
        // Putting the original bitmap back releases fromScreen, which is what lets the next
        // deletion return 1.
        SelectObject(memory, old);
        EXPECT_EQ(DeleteObject(fromScreen), 1);
        EXPECT_EQ(DeleteObject(fromMemory), 1);
        EXPECT_EQ(DeleteObject(GetStockObject(WHITE_BRUSH)), 1); // stock objects stay
        DeleteDC(other);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);

        BITMAP record;
        Surface s(7, 3);
        EXPECT_EQ(GetObjectA(s.bitmap, sizeof(record), &record), static_cast<int>(sizeof(BITMAP)));
        EXPECT_EQ(record.bmWidth, 7);
        EXPECT_EQ(record.bmHeight, 3);
    }
    EXPECT_EQ(GdiLiveObjects(), live);
}

// Every fast path must give the general path's pixels. Each pairing of source kind, destination
// kind and operation runs (colour to monochrome copy is how every sprite's mask is made), and the
// offsets and context colours are drawn on their own for each round, so no selector follows
// another.
TEST(FastPaths, MatchTheGeneralPathOnRandomData) {
    std::mt19937 rng(4);
    // A 12 x 8 blit at offsets from -6 to 6 can be cut on each side of both bitmaps. It can also
    // vanish: with x = 6 and sx = -6 the first real source column belongs at column 12, beyond the
    // width of 11.
    std::uniform_int_distribution<int> offset(-6, 6);
    std::bernoulli_distribution coin;
    const std::uint32_t rops[] = {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, BLACKNESS, WHITENESS};
    // The source's key colour: black (the see-through key), a palette colour, one in no pixel.
    const COLORREF keys[] = {RGB(0, 0, 0), RGB(12, 34, 56), RGB(7, 7, 7)};
    std::uniform_int_distribution<int> pickKey(0, 2);
    for (const bool srcMono : {false, true})
        for (const bool destMono : {false, true})
            for (const std::uint32_t rop : rops)
                for (int round = 0; round < 12; ++round) {
                    SCOPED_TRACE(testing::Message()
                                 << (srcMono ? "mono" : "colour") << " to "
                                 << (destMono ? "mono" : "colour") << ", rop " << std::hex << rop
                                 << std::dec << ", round " << round);
                    Surface src(13, 9, srcMono), fast(11, 10, destMono), general(11, 10, destMono);
                    src.Randomise(rng);
                    fast.Randomise(rng);
                    // Both destinations must start out equal, since SRCAND, SRCPAINT and SRCINVERT
                    // depend on the old pixels and clipped areas keep them.
                    BitBlt(general.hdc, 0, 0, 11, 10, fast.hdc, 0, 0, SRCCOPY);
                    const COLORREF background = coin(rng) ? RGB(255, 255, 255) : RGB(12, 34, 56);
                    const COLORREF text = coin(rng) ? RGB(200, 10, 90) : RGB(0, 0, 0);
                    for (Surface* d : {&fast, &general}) {
                        // These two colours matter when a monochrome source is drawn on a colour
                        // destination. The coins are separate, so white with black text, where the
                        // mask acts as a plain mask, comes up in about a quarter of the rounds.
                        SetBkColor(d->hdc, background);
                        SetTextColor(d->hdc, text);
                    }
                    SetBkColor(src.hdc, keys[pickKey(rng)]);
                    const int x = offset(rng), y = offset(rng), sx = offset(rng), sy = offset(rng);
                    {
                        // The guard lasts until its block closes, so it covers this one blit and
                        // is gone before the general path is chosen.
                        const FastPaths on(true);
                        BitBlt(fast.hdc, x, y, 12, 8, src.hdc, sx, sy, rop);
                    }
                    {
                        const FastPaths off(false);
                        BitBlt(general.hdc, x, y, 12, 8, src.hdc, sx, sy, rop);
                    }
                    ASSERT_TRUE(SamePixels(fast, general))
                        << "at " << x << "," << y << " from " << sx << "," << sy;
                }
}

TEST(FastPaths, StretchCopyMatchesTheGeneralPathOnRandomData) {
    std::mt19937 rng(7);
    // Sizes may be negative, which mirrors, or zero. The source sizes are halved below, and since
    // division truncates towards zero, -1, 0 and 1 all become 0, so empty sources turn up more
    // often.
    std::uniform_int_distribution<int> offset(-5, 5), size(-12, 24);
    for (int round = 0; round < 300; ++round) {
        // Every third round is monochrome, 100 of the 300. Source and destination are of the same
        // kind here, so no colour conversion takes part.
        const bool mono = round % 3 == 0;
        Surface src(9, 7, mono), fast(16, 14, mono), general(16, 14, mono);
        src.Randomise(rng);
        fast.Randomise(rng);
        BitBlt(general.hdc, 0, 0, 16, 14, fast.hdc, 0, 0, SRCCOPY);
        // Separate declarators are evaluated in order, so the draws follow one fixed sequence.
        // Drawn inside a call's argument list, their order would be up to the compiler.
        const int x = offset(rng), y = offset(rng), w = size(rng), h = size(rng);
        const int sx = offset(rng) / 2, sy = offset(rng) / 2, sw = size(rng) / 2,
                  sh = size(rng) / 2;
        {
            const FastPaths on(true);
            StretchBlt(fast.hdc, x, y, w, h, src.hdc, sx, sy, sw, sh, SRCCOPY);
        }
        {
            const FastPaths off(false);
            StretchBlt(general.hdc, x, y, w, h, src.hdc, sx, sy, sw, sh, SRCCOPY);
        }
        ASSERT_TRUE(SamePixels(fast, general))
            << "round " << round << ": " << x << "," << y << " " << w << "x" << h << " from " << sx
            << "," << sy << " " << sw << "x" << sh;
    }
}

// A sprite whose see-through pixels are black, with its mask derived the way the game does it.
struct Sprite {
    Sprite(int w, int h, std::mt19937& rng) : colour(w, h), mask(w, h, true) {
        colour.Randomise(rng);
        Derive();
    }
    // With black as the key, a black pixel becomes 1 in the mask and other colours become 0, so 1
    // means see-through. The mask does not follow later changes to colour; a caller must run this
    // again or edit the mask itself.
    void Derive() {
        SetBkColor(colour.hdc, 0);
        BitBlt(mask.hdc, 0, 0, colour.Width(), colour.Height(), colour.hdc, 0, 0, SRCCOPY);
    }
    Surface colour, mask;
};

// The reference result for MaskedBitBlt. Over a white background with black text, the mask pass
// keeps the field where the mask is 1 and clears it to black where it is 0; the second pass then
// ORs the image in. An opaque RGB(148, 190, 57) on RGB(100, 150, 200) goes to black, then to
// itself. The order matters: painting first would let the mask wipe out the opaque pixels.
void TwoPass(Surface& dest, int x, int y, int w, int h, Sprite& s, int sx, int sy) {
    const FastPaths general(false);
    BitBlt(dest.hdc, x, y, w, h, s.mask.hdc, sx, sy, SRCAND);
    BitBlt(dest.hdc, x, y, w, h, s.colour.hdc, sx, sy, SRCPAINT);
}

TEST(FastPaths, MaskedSpriteDrawMatchesTheTwoPasses) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> offset(-8, 8);
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        Sprite sprite(17, 12, rng);
        // The mask keeps what it held at (3, 3). If that was 0 the new colour replaces the field;
        // if it was 1 the colour is ORed into it.
        if (round % 4 == 1) sprite.colour.Set(3, 3, RGB(5, 5, 5)); // unmasked after derivation
        if (round % 4 == 2) {
            // A see-through pixel that is not black: the draw must OR it in, not copy runs.
            sprite.mask.Set(4, 4, RGB(255, 255, 255));
            // On a field pixel of RGB(9, 9, 9) the result must be RGB(9, 11, 11), which neither
            // skipping nor copying the pixel would give.
            sprite.colour.Set(4, 4, RGB(1, 2, 3));
        }
        Surface fast(20, 15), general(20, 15);
        fast.Randomise(rng);
        BitBlt(general.hdc, 0, 0, 20, 15, fast.hdc, 0, 0, SRCCOPY);
        if (round % 7 == 3) { // the runs apply only over a white background, black text
            // A mask pixel of 1 now expands to RGB(1, 2, 3) instead of white, so the first pass
            // keeps only those bits of the field. Both destinations need the same setting.
            SetBkColor(fast.hdc, RGB(1, 2, 3));
            SetBkColor(general.hdc, RGB(1, 2, 3));
        }
        const int x = offset(rng), y = offset(rng), sx = offset(rng) / 2, sy = offset(rng) / 2;
        MaskedBitBlt(fast.hdc, x, y, 17, 12, sprite.colour.hdc, sprite.mask.hdc, sx, sy);
        TwoPass(general, x, y, 17, 12, sprite, sx, sy);
        ASSERT_TRUE(SamePixels(fast, general));
    }
}

TEST(FastPaths, MaskedSpriteDrawOnAFieldTooLargeToStayCachedMatchesTheTwoPasses) {
    // A field of 3200 x 2100 (27 MB) takes the copy that fetches rows ahead; clipped on each
    // side or whole, it must still draw exactly what the two passes draw.
    constexpr int kWidth = 3200, kHeight = 2100;
    std::mt19937 rng(7);
    Sprite sprite(40, 30, rng);
    Surface fast(kWidth, kHeight), general(kWidth, kHeight);
    for (Surface* s : {&fast, &general}) {
        // Filled directly in the pixel store, not through drawing calls, with Touch called over
        // the full height afterwards. The value depends only on the index, so both fields start
        // out equal without a copy, and the mask keeps the top byte zero: index 1 gives 0x3779B1.
        std::vector<std::uint32_t>& pixels = s->bitmap->colour;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
        s->bitmap->Touch(0, kHeight);
    }
    // The first place cuts the sprite on the left and top, and the third leaves 25 columns and 12
    // rows of it. The fourth and fifth end flush with the right and bottom edges, and the other
    // two lie inside.
    const struct {
        int x, y;
    } places[] = {{-10, -7},        {100, 200},        {kWidth - 25, kHeight - 12},
                  {kWidth - 40, 0}, {0, kHeight - 30}, {1234, 1500}};
    for (const auto& at : places) {
        MaskedBitBlt(fast.hdc, at.x, at.y, 40, 30, sprite.colour.hdc, sprite.mask.hdc, 0, 0);
        TwoPass(general, at.x, at.y, 40, 30, sprite, 0, 0);
    }
    // Compares the whole fields after the six draws, so a stray write far away from a sprite is
    // caught as well.
    EXPECT_TRUE(fast.bitmap->colour == general.bitmap->colour);
}

TEST(FastPaths, SpriteRunsFollowChangesToTheMaskAndTheImage) {
    std::mt19937 rng(6);
    Sprite sprite(30, 20, rng);
    Surface fast(30, 20), general(30, 20);
    fast.Fill(RGB(100, 150, 200));
    general.Fill(RGB(100, 150, 200));
    // The result is thrown away by the Fill further down. This draw comes before the sprite
    // changes, so anything remembered from it would be out of date by the second draw.
    MaskedBitBlt(fast.hdc, 0, 0, 30, 20, sprite.colour.hdc, sprite.mask.hdc, 0, 0);
    // Paint an opaque block into the sprite the way its owner does: colour and mask together.
    const HBRUSH brush = CreateSolidBrush(RGB(148, 190, 57));
    const HGDIOBJ oldColour = SelectObject(sprite.colour.hdc, brush);
    // Covers columns 3 to 11 and rows 6 to 8. The context's own pen draws the outline, so only the
    // inside, such as (5, 7), has the brush colour.
    Rectangle(sprite.colour.hdc, 3, 6, 12, 9);
    SelectObject(sprite.colour.hdc, oldColour);
    const HGDIOBJ oldMask = SelectObject(sprite.mask.hdc, GetStockObject(BLACK_BRUSH));
    // Pen and brush are both black so that the mask becomes 0 over the whole block, outline
    // included. A lighter pen would leave the outline see-through.
    const HGDIOBJ oldPen = SelectObject(sprite.mask.hdc, GetStockObject(BLACK_PEN));
    Rectangle(sprite.mask.hdc, 3, 6, 12, 9);
    SelectObject(sprite.mask.hdc, oldMask);
    SelectObject(sprite.mask.hdc, oldPen);
    DeleteObject(brush);
    // And clear a block to see-through, black in both.
    sprite.colour.Set(20, 10, 0);
    // Mask and image are changed together: with 1 here and black in the image, the field colour
    // must show through at (20, 10).
    sprite.mask.Set(20, 10, RGB(255, 255, 255));

    fast.Fill(RGB(100, 150, 200));
    MaskedBitBlt(fast.hdc, 0, 0, 30, 20, sprite.colour.hdc, sprite.mask.hdc, 0, 0);
    TwoPass(general, 0, 0, 30, 20, sprite, 0, 0);
    EXPECT_TRUE(SamePixels(fast, general));
    EXPECT_EQ(fast.Get(5, 7), RGB(148, 190, 57));
    EXPECT_EQ(fast.Get(20, 10), RGB(100, 150, 200));
}

TEST(FastPaths, BlitWithinOneBitmapHandlesOverlap) {
    for (const bool fast : {true, false}) {
        const FastPaths paths(fast);
        for (const int dy : {-1, 1}) {
            Surface s(5, 5);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 5; ++x) s.Set(x, y, RGB(x, y, 0));
            // Source and destination share two of their three rows, so the copying order matters.
            // With dy = 1, going from top to bottom would overwrite row 2 before it is read, and
            // (1, 4) would end up as RGB(1, 1, 0) instead of RGB(1, 3, 0). With dy = -1 the danger
            // is the other way round.
            BitBlt(s.hdc, 1, 1 + dy, 3, 3, s.hdc, 1, 1, SRCCOPY);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x)
                    ASSERT_EQ(s.Get(1 + x, 1 + dy + y), RGB(1 + x, 1 + y, 0))
                        << fast << " " << dy << " " << x << "," << y;
        }
    }
}

} // namespace
