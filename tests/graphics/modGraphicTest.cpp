/*
 * Checks the helpers that draw boxes, lines and text and that convert colours and fonts. The
 * drawing tests work on small bitmaps in memory and read the pixels back, taking 0 as a pixel
 * nobody drew on. Text tests also look into gGdiScratch, shared state in which DrawTextBox leaves
 * its rectangle and font, so the values must be read before the next text is drawn. Several tests
 * also check that a call leaves the context's objects and the number of live GDI objects
 * unchanged.
 */
#include "graphics/modGraphic.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/text/Text.h"
#include "platform/window/Form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

using namespace platform;
using namespace game;

namespace {

// A memory device context with its own 32-bit bitmap, both owned by the object and released with
// it.
class Canvas {
public:
    Canvas(int w, int h) {
        hdc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(w, h, 1, 32, nullptr);
        // A new memory context holds only a 1 x 1 monochrome bitmap, so nothing of use can be
        // drawn before this one is selected. The handle returned is kept for the destructor.
        old = SelectObject(hdc, bitmap);
    }
    ~Canvas() {
        // The order matters: a bitmap must not be deleted while it is selected into a context, so
        // the first one goes back in before the deletions.
        SelectObject(hdc, old);
        DeleteObject(bitmap);
        DeleteDC(hdc);
    }
    COLORREF At(int x, int y) const { return GetPixel(hdc, x, y); }
    // Columns and rows holding any pixel of the colour.
    bool Inked(int x, int y, COLORREF background) const { return At(x, y) != background; }

    HDC hdc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

TEST(FillBox, FillsLeftAndTopButNotRightAndBottom) {
    Canvas c(24, 24);
    const int live = GdiLiveObjects();
    FillBox(c.hdc, 9, 12, 18, 18, RGB(1, 2, 3));
    EXPECT_EQ(GdiLiveObjects(), live);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // The box covers 9 x 6 pixels; column 18 and row 18 belong to the outside.
            const bool inside = x >= 9 && x < 18 && y >= 12 && y < 18;
            ASSERT_EQ(c.At(x, y), inside ? RGB(1, 2, 3) : 0u) << x << "," << y;
        }
}

TEST(FillBox, EmptyBoxesFillNothingAndTheContextKeepsItsObjects) {
    Canvas c(8, 8);
    // Handles from before the calls. Finding the same ones afterwards shows that FillBox put back
    // whatever it selected.
    const HGDIOBJ pen = GetCurrentObject(c.hdc, OBJ_PEN);
    const HGDIOBJ brush = GetCurrentObject(c.hdc, OBJ_BRUSH);
    // No width here and no height in the next call; neither may leave even a line one pixel thick.
    FillBox(c.hdc, 3, 3, 3, 7, RGB(255, 0, 0));
    FillBox(c.hdc, 2, 5, 6, 5, RGB(255, 0, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(c.At(x, y), 0u);
    EXPECT_EQ(GetCurrentObject(c.hdc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(c.hdc, OBJ_BRUSH), brush);
}

TEST(FillBox, BoxesReachingTheEndsOfTheRangeFillTheirPartOfTheBitmap) {
    Canvas c(12, 10);
    FillBox(c.hdc, 4, 3, INT32_MAX, INT32_MAX, RGB(1, 2, 3)); // right + 1 past the range
    // Of this box only the pixels (0, 0) and (1, 0) lie on the bitmap, since column 2 and row 1
    // are excluded.
    FillBox(c.hdc, INT32_MIN, INT32_MIN, 2, 1, RGB(4, 5, 6));
    // Empty boxes at both ends of the range, where adding or subtracting 1 on a coordinate would
    // overflow.
    FillBox(c.hdc, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, RGB(7, 8, 9));
    FillBox(c.hdc, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, RGB(7, 8, 9));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            const COLORREF want = x >= 4 && y >= 3 ? RGB(1, 2, 3)
                                  : x < 2 && y < 1 ? RGB(4, 5, 6)
                                                   : 0u;
            ASSERT_EQ(c.At(x, y), want) << x << "," << y;
        }
}

TEST(DrawSolidLine, AnyWidthAndAnyEndsDrawInTime) {
    Canvas c(40, 30);
    // Lines run from (a, b) to (b, a), so where a equals b both ends are the same point. The
    // longest spans over four billion columns, too many to walk one by one in a test.
    const int ends[] = {INT32_MIN, -1000000, -1, 0, 17, 1000000, INT32_MAX};
    for (const int a : ends)
        for (const int b : ends)
            for (const int width : {INT32_MIN, 0, 1, 5, 1 << 20, INT32_MAX})
                DrawSolidLine(c.hdc, a, b, b, a, RGB(1, 1, 1), width);
    // The widest pen through the bitmap covers it.
    Canvas d(40, 30);
    // A fresh canvas, since the lines above have marked the first. The pen reaches far beyond the
    // 15 rows on either side of y = 15, so every pixel must have the colour.
    DrawSolidLine(d.hdc, INT32_MIN, 15, INT32_MAX, 15, RGB(2, 2, 2), INT32_MAX);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(d.At(x, y), RGB(2, 2, 2)) << x << "," << y;
}

TEST(DrawSolidLine, LeavesOutTheEndPointAndHonoursTheWidth) {
    Canvas c(12, 9);
    const int live = GdiLiveObjects();
    DrawSolidLine(c.hdc, 1, 2, 8, 2, RGB(9, 9, 9), 1);
    EXPECT_EQ(GdiLiveObjects(), live);
    EXPECT_EQ(c.At(1, 2), RGB(9, 9, 9));
    EXPECT_EQ(c.At(7, 2), RGB(9, 9, 9));
    EXPECT_EQ(c.At(8, 2), 0u);
    EXPECT_EQ(c.At(4, 1), 0u);
    // Three wide and centred on row 6, so it covers rows 5 to 7 and leaves row 4 free.
    DrawSolidLine(c.hdc, 1, 6, 8, 6, RGB(7, 7, 7), 3);
    EXPECT_EQ(c.At(4, 5), RGB(7, 7, 7));
    EXPECT_EQ(c.At(4, 6), RGB(7, 7, 7));
    EXPECT_EQ(c.At(4, 7), RGB(7, 7, 7));
    EXPECT_EQ(c.At(4, 4), 0u);
}

TEST(SplitColour, GivesTheThreeChannelsAndIgnoresTheTopByte) {
    // Red is the lowest byte. -2 is 0xFFFFFFFE, which gives 254, 255 and 255. A top byte of 0xFF
    // makes the number negative, where a plain remainder by 256 would give negative channels.
    struct Case {
        std::int32_t colour;
        double r, g, b;
    } cases[] = {{static_cast<std::int32_t>(RGB(148, 190, 57)), 148, 190, 57},
                 {static_cast<std::int32_t>(0x7F000000u | RGB(148, 190, 57)), 148, 190, 57},
                 {static_cast<std::int32_t>(0xFF000000u | RGB(1, 2, 3)), 1, 2, 3},
                 {-2, 254, 255, 255},
                 {0, 0, 0, 0}};
    for (const Case& c : cases) {
        // Starts from a value no channel can have, so an output that is never written fails the
        // comparison.
        double r = -1, g = -1, b = -1;
        SplitColour(c.colour, r, g, b);
        EXPECT_EQ(r, c.r) << c.colour;
        EXPECT_EQ(g, c.g) << c.colour;
        EXPECT_EQ(b, c.b) << c.colour;
    }
}

TEST(RgbToHsv, KnownColours) {
    // Hue is a fraction of a full turn. Magenta has red as its largest channel, giving (0 - 255) /
    // 255 / 6 = -1/6, and adding 1 makes 5/6. For (148, 190, 57) the value is 190 / 255 = 0.7451,
    // the saturation 133 / 190 = 0.7 and the hue (2 - 91 / 133) / 6 = 0.2193.
    struct Case {
        double r, g, b, h, s, v;
    } cases[] = {
        {0, 0, 0, 0, 0, 0},
        {255, 255, 255, 0, 0, 1},
        {255, 0, 0, 0, 1, 1},
        {0, 255, 0, 1.0 / 3, 1, 1},
        {0, 0, 255, 2.0 / 3, 1, 1},
        {255, 255, 0, 1.0 / 6, 1, 1}, // red wins the tie with green
        {255, 0, 255, 5.0 / 6, 1, 1}, // red is tested first: the hue wraps from below 0
        {0, 255, 255, 0.5, 1, 1},     // green wins the tie with blue
        {148, 190, 57, 0.2193, 0.7, 0.7451},
        {-5, 300, -5, 1.0 / 3, 1, 1},                   // out-of-range inputs are clamped
        {100, 100, 100.000001, 0, 0, 100.000001 / 255}, // a tiny difference counts as grey
    };
    for (const Case& c : cases) {
        double h = -1, s = -1, v = -1;
        RgbToHsv(c.r, c.g, c.b, h, s, v);
        // The table gives some results to four decimals only, hence the tolerance.
        EXPECT_NEAR(h, c.h, 1e-4) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(s, c.s, 1e-4) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(v, c.v, 1e-4) << c.r << "," << c.g << "," << c.b;
    }
}

TEST(ReadFontDescription, DescribesTheFormsCurrentFont) {
    Form form("kelForm");
    form.Font().name = "Arial";
    form.Font().size = 12;
    form.Font().bold = true;
    form.Font().italic = false;
    LOGFONTA d;
    ReadFontDescription(form, d);
    EXPECT_EQ(d.lfHeight, -16); // 12 points at 96 pixels per inch
    EXPECT_EQ(d.lfWeight, 700);
    EXPECT_EQ(d.lfItalic, 0);
    EXPECT_EQ(std::string(d.lfFaceName), "Arial");
    // The same d is filled a second time, so bold must be cleared and italic set, not merely added
    // to.
    form.Font().size = 30;
    form.Font().bold = false;
    form.Font().italic = true;
    ReadFontDescription(form, d);
    // 30 points x 96 / 72 = 40 pixels. The minus sign asks GDI for the height of the characters
    // and not of the cell.
    EXPECT_EQ(d.lfHeight, -40);
    EXPECT_EQ(d.lfWeight, 400);
    EXPECT_EQ(d.lfItalic, 1);
}

// The text routine as the play screen calls it: right-aligned, not clipped.
void PlayScreenText(HDC hdc, const std::string& text, int left, int top, COLORREF colour,
                    double angle = 0, std::int32_t style = DT_RIGHT) {
    bool clip = false;
    // The box is 200 x 25 from (left, top). The zeros for right, bottom and font size leave those
    // to be derived from the box and the 20 points.
    DrawTextBox(hdc, text, "Arial", 20, true, false, left, top, 200, 25,
                static_cast<std::int32_t>(colour), style, angle, 0, 0, 0, 0, clip);
}

TEST(DrawTextBox, RightAlignedTextEndsAtTheBoxEdgeAndMaySpillOutOfIt) {
    Canvas c(400, 80);
    TextForm().hDC(); // the form and its font object live on; count only what a call leaves
    const int live = GdiLiveObjects();
    // Set to the mode that DrawTextBox does not use, so that the check below can tell a restored
    // mode from one left behind.
    SetBkMode(c.hdc, OPAQUE);
    PlayScreenText(c.hdc, "12 Monsters Left", 150, 20, RGB(195, 190, 130));
    EXPECT_EQ(GdiLiveObjects(), live);
    EXPECT_EQ(GetBkMode(c.hdc), OPAQUE);                // restored
    EXPECT_EQ(GetTextColor(c.hdc), RGB(195, 190, 130)); // left as drawn
    // Both start outside the canvas on the failing side: if nothing is drawn, the checks below do
    // not hold.
    int lastInk = -1, firstInk = 400;
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 80; ++y)
            if (c.At(x, y) != 0) {
                lastInk = std::max(lastInk, x);
                firstInk = std::min(firstInk, x);
            }
    // The right edge is 150 + 200 = 350. A few blank columns are allowed, because a glyph need not
    // fill its cell up to the edge.
    EXPECT_GE(lastInk, 350 - 3);
    EXPECT_LT(lastInk, 350);
    EXPECT_LT(firstInk, 350); // drew something at all
    // No background fill behind the glyphs: TRANSPARENT while drawing.
    EXPECT_EQ(c.At(351, 30), 0u);

    // A text longer than its box runs out of the box's left side: nothing clips it.
    Canvas wide(400, 80);
    PlayScreenText(wide.hdc, "A text far wider than its little box", 300, 20, RGB(255, 255, 255));
    bool leftOfBox = false;
    for (int x = 0; x < 300 && !leftOfBox; ++x)
        for (int y = 0; y < 80; ++y)
            if (wide.At(x, y) != 0) {
                leftOfBox = true;
                break;
            }
    EXPECT_TRUE(leftOfBox);
}

TEST(DrawTextBox, EscapementComesFromTheAngleOnlyWhenItIsPositive) {
    Canvas c(200, 200);
    struct Case {
        double angle;
        std::int32_t escapement;
    } cases[] = {{3.14159265358979 / 2, 900}, {0, 0}, {-1, 0}, {0.01, 6}};
    // The angle is in radians and the escapement in tenths of a degree: pi / 2 is 90 degrees or
    // 900, and 0.01 is 0.573 degrees, rounded to 6.
    for (const Case& k : cases) {
        PlayScreenText(c.hdc, "Up", 0, 100, RGB(255, 255, 255), k.angle);
        EXPECT_EQ(gGdiScratch.mFont.lfEscapement, k.escapement) << k.angle;
        EXPECT_EQ(gGdiScratch.mFont.lfOrientation, k.escapement) << k.angle;
    }
}

TEST(DrawTextBox, NamesFromLinuxFileNamesAreDrawnAsWritten) {
    // A UTF-8 name draws as the same name in the ANSI code page, and right-aligned by the
    // characters' width, not by a width of bytes misread as characters.
    struct Case {
        // The literals are split before the last e because a hex escape takes in every hex digit
        // that follows, and e is one. The euro sign is the single byte 0x80 in the ANSI code page,
        // and a character that page lacks becomes a question mark.
        const char* utf8;
        const char* ansi;
    } cases[] = {{"Gr\xC3\xB6\xC3\x9F"
                  "e",
                  "Gr\xF6\xDF"
                  "e"},
                 {"\xC3\x89l\xC3\xA9phant \xE2\x82\xAC", "\xC9l\xE9phant \x80"},
                 {"Drache \xE6\x97\xA5", "Drache ?"}};
    for (const Case& k : cases) {
        Canvas fromUtf8(300, 60), fromAnsi(300, 60);
        PlayScreenText(fromUtf8.hdc, k.utf8, 50, 20, RGB(255, 255, 255));
        PlayScreenText(fromAnsi.hdc, k.ansi, 50, 20, RGB(255, 255, 255));
        // inked is needed beside same: two blank canvases would be equal too.
        bool same = true, inked = false;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 300; ++x) {
                same = same && fromUtf8.At(x, y) == fromAnsi.At(x, y);
                inked = inked || fromUtf8.At(x, y) != 0;
            }
        EXPECT_TRUE(inked) << k.ansi;
        EXPECT_TRUE(same) << k.ansi;
    }
}

TEST(DrawTextBox, ABoxReachingPastTheRangeEndsAtItsLargestNumber) {
    Canvas c(200, 60);
    bool clip = false;
    DrawTextBox(c.hdc, "Far", "Arial", 12, false, false, 150, 40, INT32_MAX, INT32_MAX,
                RGB(255, 255, 255), DT_LEFT, 0, 0, 0, 0, 0, clip);
    // 150 + INT32_MAX does not fit in 32 bits, so the edge stops at the largest number. Wrapping
    // round would put it left of the box's start.
    EXPECT_EQ(gGdiScratch.mRight, INT32_MAX);
    EXPECT_EQ(gGdiScratch.mBottom, INT32_MAX);
    bool inked = false;
    for (int x = 150; x < 200; ++x)
        for (int y = 40; y < 60; ++y) inked = inked || c.At(x, y) != 0;
    EXPECT_TRUE(inked); // drawn from its left edge as usual
    DrawTextBox(c.hdc, "Far", "Arial", 12, false, false, -100, -100, INT32_MIN, INT32_MIN,
                RGB(255, 255, 255), DT_LEFT, 0, 0, 0, 0, 0, clip);
    // The same at the other end: -100 + INT32_MIN stops at the smallest number.
    EXPECT_EQ(gGdiScratch.mRight, INT32_MIN);
    EXPECT_EQ(gGdiScratch.mBottom, INT32_MIN);
}

TEST(DrawTextBox, NoClipIsAddedToTheStyleAsBitsEvenAtTheTopOfTheRange) {
    // INT32_MAX plus 256 wraps to the flags INT32_MIN + 255, as the bits say.
    Canvas added(200, 60), given(200, 60);
    // With clip false the flag 256 is added to the style: 0x7FFFFFFF + 0x100 = 0x800000FF. With
    // clip true the style goes through as given, so the second call passes that sum itself and
    // both pictures must match.
    bool noClip = false, clip = true;
    DrawTextBox(added.hdc, "Flags", "Arial", 12, false, false, 20, 20, 150, 25, RGB(255, 255, 255),
                INT32_MAX, 0, 0, 0, 0, 0, noClip);
    DrawTextBox(given.hdc, "Flags", "Arial", 12, false, false, 20, 20, 150, 25, RGB(255, 255, 255),
                INT32_MIN + 255, 0, 0, 0, 0, 0, clip);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(added.At(x, y), given.At(x, y)) << x << "," << y;
}

TEST(DrawTextBox, ExplicitRightBottomAndFontSizeOverrideTheBox) {
    Canvas c(300, 100);
    bool clip = true;
    // The box alone would end at (15, 15); the explicit 250 and 90 take its place, and the 30
    // replaces the height computed from 12 points.
    DrawTextBox(c.hdc, "Hi", "Arial", 12, false, false, 10, 10, 5, 5, RGB(255, 255, 255), DT_RIGHT,
                0, 250, 90, 0, 30, clip);
    EXPECT_EQ(gGdiScratch.mRight, 250);
    EXPECT_EQ(gGdiScratch.mBottom, 90);
    EXPECT_EQ(gGdiScratch.mFont.lfHeight, 30);
    // Clipped to (10, 10)-(250, 90): the right-aligned text ends near x = 250.
    int lastInk = -1;
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 100; ++y)
            if (c.At(x, y) != 0) lastInk = std::max(lastInk, x);
    EXPECT_GE(lastInk, 246);
    EXPECT_LT(lastInk, 250);
}

} // namespace
