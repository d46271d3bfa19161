// Fonts and text: face matching, sizes, DrawTextA's placement, clipping, rotation, background
// and pixel output, measuring, and the form font.
#include "platform/text/Text.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/runtime/Cp1252.h"
#include "platform/text/FontFace.h"
#include "platform/text/FontMatch.h"
#include "platform/text/FormFont.h"
#include "platform/text/GlyphCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr std::uint8_t kFixedPitch = 1;

// A negative height asks for an em of that many pixels, a positive one for a whole cell (ascent
// plus descent), and 0 for the default size.
LOGFONTA LogFontOf(const char* face, int height, int weight = FW_NORMAL, bool italic = false) {
    LOGFONTA logFont;
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    logFont.lfItalic = italic ? 1 : 0;
    std::strncpy(logFont.lfFaceName, face, sizeof logFont.lfFaceName - 1);
    return logFont;
}

// The bounds of a set of pixels. The edges start inside out so that the first Add sets all four:
// Add(3, 5) gives left 3, top 5, right 4, bottom 6. While count is 0 the edges mean nothing, and
// subtracting them would overflow.
struct Box {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN; // exclusive
    int bottom = INT_MIN;
    int count = 0;
    void Add(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
        ++count;
    }
};

// A memory context with its own bitmap filled with one colour, and the font the test selected.
class Canvas {
public:
    // The pixels are filled directly in the bitmap's storage, so the starting picture does not
    // depend on the drawing calls under test. One vector holds the pixels of a monochrome bitmap
    // and another those of a colour one. The text colour and the transparent background set here
    // are what a test gets unless it changes them.
    Canvas(int width, int height, bool monochrome = false, COLORREF fill = kWhite)
        : hdc(CreateCompatibleDC(nullptr)),
          bitmap(CreateBitmap(width, height, 1, monochrome ? 1 : 32, nullptr)), fill_(fill) {
        oldBitmap_ = SelectObject(hdc, bitmap);
        if (monochrome)
            std::fill(bitmap->bits.begin(), bitmap->bits.end(), ToBit(fill));
        else
            std::fill(bitmap->colour.begin(), bitmap->colour.end(), ToPixel(fill));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, kBlack);
    }
    // Each object is taken out of the context before it is deleted, and the context goes last
    // because both steps still need it.
    ~Canvas() {
        ReleaseFont();
        SelectObject(hdc, oldBitmap_);
        DeleteObject(bitmap);
        DeleteDC(hdc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The previous font is released first, so oldFont_ is again the one the context began with and
    // never a font that has been deleted. The LOGFONTA need only live for this call.
    void Use(const LOGFONTA& logFont) {
        ReleaseFont();
        font_ = CreateFontIndirectA(&logFont);
        oldFont_ = SelectObject(hdc, font_);
    }

    // Takes the box by value so that a test can write it in place. Use the pointer overload to see
    // what DT_CALCRECT writes back, since here the result would be lost with the copy.
    int Draw(const std::string& text, RECT rect, unsigned format) {
        return Draw(text, &rect, format);
    }
    int Draw(const std::string& text, RECT* rect, unsigned format) {
        return DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), rect, format);
    }
    POINT Extent(const std::string& text) {
        POINT size;
        // EXPECT is used because ASSERT can only stand in a function that returns nothing.
        EXPECT_TRUE(GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &size));
        return size;
    }

    COLORREF At(int x, int y) const {
        // A set bit is white and a clear one black, whatever text and fill colours the test chose.
        if (bitmap->monochrome) return bitmap->BitRow(y)[x] ? kWhite : kBlack;
        return FromPixel(bitmap->ColourRow(y)[x]);
    }
    // Red is the low byte of a COLORREF. For black text on white it runs from 255 for bare ground
    // to 0 for full ink, so 255 minus it is the glyph's coverage.
    int Red(int x, int y) const { return At(x, y) & 0xFF; }
    int Width() const { return bitmap->width; }
    int Height() const { return bitmap->height; }

    // Pixels that differ from the fill, or that are at least half covered by black text.
    Box Changed() const {
        // An opaque background counts as changed too, but anything drawn in the fill colour itself
        // does not.
        return Where([&](COLORREF c) { return c != fill_; });
    }
    Box Dark() const {
        // Only the red channel is looked at, so a kRed background (red 255) is not dark and black
        // text on it can still be found.
        return Where([](COLORREF c) { return (c & 0xFF) < 128; });
    }
    Box Coloured(COLORREF colour) const {
        return Where([&](COLORREF c) { return c == colour; });
    }
    template <class Test> Box Where(Test test) const {
        Box box;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                if (test(At(x, y))) box.Add(x, y);
        return box;
    }
    bool SamePixels(const Canvas& other) const {
        // The vector that the bitmap's depth leaves unused is compared as well, so the one test
        // serves both depths.
        return bitmap->colour == other.bitmap->colour && bitmap->bits == other.bitmap->bits;
    }

    HDC hdc;
    HBITMAP bitmap;

private:
    void ReleaseFont() {
        if (font_ == nullptr) return;
        SelectObject(hdc, oldFont_);
        DeleteObject(font_);
        // Cleared so that a later Use or the destructor does not delete the same font twice.
        font_ = nullptr;
    }
    COLORREF fill_;
    HGDIOBJ oldBitmap_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
};

// Liberation Sans, the face that stands in for Arial, has a 2048-unit em, a cell of
// 1854 + 434 = 2288 units and capitals 1409 units tall.
constexpr double kArialCell = 2288.0 / 2048.0;
// Multiplied by an em size this gives the expected height of a capital. For a font asked for by
// cell height, divide by kArialCell first to get the em.
constexpr double kArialCap = 1409.0 / 2048.0;

} // namespace

TEST(TextFontMatch, WindowsFacesFindTheirMetricTwins) {
    struct Case {
        const char* face;
        int weight;
        bool italic;
        const char* family;
        const char* style;
    };
    const Case cases[] = {
        {"Arial", FW_BOLD, false, "Liberation Sans", "Bold"},
        {"arial", 600, false, "Liberation Sans", "Bold"}, // 600 is already bold
        {"Arial", 599, false, "Liberation Sans", "Regular"},
        {"Arial", FW_NORMAL, true, "Liberation Sans", "Italic"},
        {"Times New Roman", FW_NORMAL, false, "Liberation Serif", "Regular"},
        {"Courier New", FW_BOLD, false, "Liberation Mono", "Bold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.weight));
        const FontMatch match = MatchFont(LogFontOf(c.face, -16, c.weight, c.italic));
        ASSERT_NE(match.face, nullptr);
        EXPECT_EQ(match.face->FamilyName(), c.family);
        EXPECT_EQ(match.face->StyleName(), c.style);
        // The real bold and italic faces must be found, not imitated from the regular one.
        EXPECT_FALSE(match.embolden);
        EXPECT_FALSE(match.oblique);
    }
}

TEST(TextFontMatch, UnknownOrEmptyFaceFallsBackToSansAndDraws) {
    for (const char* face : {"No Such Face 7", ""}) {
        SCOPED_TRACE(face);
        const FontMatch match = MatchFont(LogFontOf(face, -16));
        ASSERT_NE(match.face, nullptr);
        EXPECT_NE(match.face->FamilyName().find("Sans"), std::string::npos);
        EXPECT_FALSE(match.face->IsFixedPitch());

        Canvas canvas(120, 40);
        canvas.Use(LogFontOf(face, -16));
        // DrawTextA returns the height of what it drew, which for one line is the cell height. The
        // same height comes back for any text, so "x" will do for the comparison.
        EXPECT_EQ(canvas.Draw("Fallback", {0, 0, 120, 40}, DT_LEFT), canvas.Extent("x").y);
        EXPECT_GT(canvas.Dark().count, 20);
    }
}

TEST(TextFontMatch, FixedPitchRequestsGiveMonospacedFaces) {
    LOGFONTA stock;
    // GetObjectA returns the number of bytes it filled in: five 4-byte fields, eight single bytes
    // and a 32-byte name make 60.
    ASSERT_EQ(GetObjectA(GetStockObject(ANSI_FIXED_FONT), sizeof stock, &stock), 60);
    LOGFONTA arialFixed = LogFontOf("Arial", -16);
    // The pitch request outweighs the name: Arial itself is proportional, yet a monospaced face
    // must come back.
    arialFixed.lfPitchAndFamily = kFixedPitch;
    const LOGFONTA lucida = LogFontOf("Lucida Console", -16); // fixed by name alone

    for (const LOGFONTA& logFont : {stock, arialFixed, lucida}) {
        SCOPED_TRACE(logFont.lfFaceName);
        const FontMatch match = MatchFont(logFont);
        ASSERT_NE(match.face, nullptr);
        EXPECT_TRUE(match.face->IsFixedPitch()) << match.face->FamilyName();

        Canvas canvas(10, 10);
        canvas.Use(logFont);
        // Narrow and wide letters take equal room only when each character advances by the same
        // amount.
        EXPECT_EQ(canvas.Extent("iiii").x, canvas.Extent("WWWW").x);
    }
    // And a plain proportional request is not turned monospaced.
    Canvas canvas(10, 10);
    canvas.Use(LogFontOf("Arial", -16));
    EXPECT_LT(canvas.Extent("iiii").x, canvas.Extent("WWWW").x);
}

// DejaVu Sans Light comes only as an upright extra-light face, so bold and italic must be made
// up.
TEST(TextFontMatch, MissingBoldIsEmboldened) {
    const char* face = "DejaVu Sans Light";
    const FontMatch bold = MatchFont(LogFontOf(face, -40, FW_BOLD));
    ASSERT_NE(bold.face, nullptr);
    // The rest means something only while the installed family has no bold face of its own, so the
    // test stops here if one turns up.
    ASSERT_FALSE(bold.face->IsBold());
    EXPECT_TRUE(bold.embolden);

    Canvas regularCanvas(300, 60), boldCanvas(300, 60);
    regularCanvas.Use(LogFontOf(face, -40));
    boldCanvas.Use(LogFontOf(face, -40, FW_BOLD));
    regularCanvas.Draw("Heavy", {0, 0, 300, 60}, DT_LEFT);
    boldCanvas.Draw("Heavy", {0, 0, 300, 60}, DT_LEFT);
    // At least a tenth more dark pixels: with 1000 in the regular text, the bold needs more than
    // 1100. This shows that the flag reaches the drawing and is not just reported.
    EXPECT_GT(boldCanvas.Dark().count, regularCanvas.Dark().count * 11 / 10);
    // Thicker letters must also advance further, or they would run into each other.
    EXPECT_GT(boldCanvas.Extent("Heavy").x, regularCanvas.Extent("Heavy").x);
}

TEST(TextFontMatch, MissingItalicIsSlanted) {
    const char* face = "DejaVu Sans Light";
    const FontMatch italic = MatchFont(LogFontOf(face, -60, FW_NORMAL, true));
    ASSERT_NE(italic.face, nullptr);
    // As with the missing bold, a real italic face would leave nothing to imitate.
    ASSERT_FALSE(italic.face->IsItalic());
    EXPECT_TRUE(italic.oblique);

    // How far the dark pixels of an upright stroke move right from its foot to its top.
    const auto lean = [&](bool slanted) {
        Canvas canvas(80, 100);
        canvas.Use(LogFontOf(face, -60, FW_NORMAL, slanted));
        canvas.Draw("l", {10, 10, 80, 100}, DT_LEFT);
        const Box dark = canvas.Dark();
        EXPECT_GT(dark.count, 0);
        if (dark.count == 0) return 0.0;
        // The average x of the dark pixels in one row, which is the middle of the stroke there; 0
        // for a row without any.
        const auto meanX = [&](int y) {
            double sum = 0;
            int n = 0;
            for (int x = 0; x < canvas.Width(); ++x)
                if (canvas.Red(x, y) < 128) sum += x, ++n;
            return n ? sum / n : 0.0;
        };
        // Both rows lie two inside the ends of the stroke, where smoothing or a slanted cut could
        // shift the average. Since bottom is exclusive, the last dark row is bottom - 1 and the
        // one measured is bottom - 3. A positive result leans to the right.
        return meanX(dark.top + 2) - meanX(dark.bottom - 3);
    };
    EXPECT_NEAR(lean(false), 0.0, 1.0);
    EXPECT_GT(lean(true), 5.0);
}

TEST(TextSize, HeightSignChoosesEmOrCell) {
    struct Case {
        int lfHeight;
        int cell;   // ascent + descent: the extent's height and the line height
        double cap; // height of a capital H
    };
    // At -40 the em is 40, so the cell is 40 * 1.117 = 44.7, rounded to 45, and a capital is 27.5
    // high. At +40 the cell is 40, the em 40 / 1.117 = 35.8 and a capital 24.6. Height 0 is
    // expected to act as a cell of 16.
    const Case cases[] = {
        {-40, static_cast<int>(std::lround(40 * kArialCell)), 40 * kArialCap},
        {40, 40, 40 / kArialCell * kArialCap},
        {0, 16, 16 / kArialCell * kArialCap},
        {-16, static_cast<int>(std::lround(16 * kArialCell)), 16 * kArialCap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lfHeight);
        Canvas canvas(100, 100);
        canvas.Use(LogFontOf("Arial", c.lfHeight));
        EXPECT_EQ(canvas.Extent("H").y, c.cell);
        EXPECT_EQ(canvas.Draw("H", {10, 10, 100, 100}, DT_LEFT), c.cell);
        RECT calc{0, 0, 0, 0};
        // Two lines take exactly two cells, so no extra space is put between lines. The length -1
        // makes DrawTextA read up to the NUL.
        EXPECT_EQ(DrawTextA(canvas.hdc, "H\nH", -1, &calc, DT_CALCRECT), 2 * c.cell);
        const Box dark = canvas.Dark();
        EXPECT_NEAR(dark.bottom - dark.top, c.cap, 1.0);
    }
}

TEST(TextSize, ZeroHeightDrawsLikeSixteenPixelCell) {
    Canvas zero(200, 40), sixteen(200, 40);
    zero.Use(LogFontOf("Arial", 0));
    sixteen.Use(LogFontOf("Arial", 16));
    zero.Draw("Default size", {0, 0, 200, 40}, DT_LEFT);
    sixteen.Draw("Default size", {0, 0, 200, 40}, DT_LEFT);
    EXPECT_GT(zero.Dark().count, 0);
    // Compares whole pictures, as a match in height alone could hide a different scale or
    // placement. The count before it keeps two blank canvases from passing.
    EXPECT_TRUE(zero.SamePixels(sixteen));
}

TEST(TextSize, WidthScalesCharactersHorizontally) {
    Canvas canvas(10, 10);
    LOGFONTA logFont = LogFontOf("Arial", -20);
    canvas.Use(logFont);
    const POINT natural = canvas.Extent("Stretch me");
    logFont.lfWidth = 10;
    canvas.Use(logFont);
    const POINT narrow = canvas.Extent("Stretch me");
    logFont.lfWidth = 20;
    canvas.Use(logFont);
    const POINT wide = canvas.Extent("Stretch me");

    // The width must not touch the vertical size.
    EXPECT_EQ(narrow.y, natural.y);
    EXPECT_EQ(wide.y, natural.y);
    // Twice the width gives about twice the extent; a tenth either way is allowed.
    EXPECT_NEAR(static_cast<double>(wide.x) / narrow.x, 2.0, 0.2);
    // Arial's average character is about 0.57 em, so 20 pixels is wider than natural at 20.
    EXPECT_GT(wide.x, natural.x);
}

// The OPAQUE background shows the cell box exactly, so it tells where each line was placed.
TEST(TextAlign, CellBoxFollowsTheFormat) {
    const RECT rect{20, 30, 220, 130};
    const std::string text = "Hello";
    Canvas probe(10, 10);
    probe.Use(LogFontOf("Arial", -20));
    // Width and line height are measured rather than written down, so the table checks placement
    // alone and not the font's metrics.
    const int width = probe.Extent(text).x;
    const int line = probe.Extent(text).y;

    struct Case {
        const char* name;
        unsigned format;
        int left;
        int top;
        int result;
    };
    // The result is the distance from the box's top to the foot of the text, not just the text's
    // height. With a line of 22 in this box, 100 high, vertical centring puts the top at 30 + 39 =
    // 69 and returns 39 + 22 = 61. Bottom alignment puts the top at 108 and returns the full 100.
    // Without DT_SINGLELINE both vertical flags are ignored and the text stays at the top.
    const Case cases[] = {
        {"left top", DT_LEFT | DT_TOP, 20, 30, line},
        {"center", DT_CENTER, (20 + 220 - width) / 2, 30, line},
        {"right", DT_RIGHT, 220 - width, 30, line},
        {"vcenter", DT_VCENTER | DT_SINGLELINE, 20, 30 + (100 - line) / 2, (100 - line) / 2 + line},
        {"bottom", DT_BOTTOM | DT_SINGLELINE, 20, 130 - line, 100},
        {"vcenter without singleline", DT_VCENTER, 20, 30, line},
        {"bottom without singleline", DT_BOTTOM | DT_RIGHT, 220 - width, 30, line},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(240, 160);
        canvas.Use(LogFontOf("Arial", -20));
        SetBkMode(canvas.hdc, OPAQUE);
        SetBkColor(canvas.hdc, kRed);
        EXPECT_EQ(canvas.Draw(text, rect, c.format), c.result);
        const Box box = canvas.Coloured(kRed);
        EXPECT_EQ(box.left, c.left);
        EXPECT_EQ(box.top, c.top);
        EXPECT_EQ(box.right, c.left + width);
        EXPECT_EQ(box.bottom, c.top + line);
    }
}

TEST(TextAlign, InkSitsAtTheAlignedEdge) {
    const RECT rect{10, 10, 200, 40};
    for (unsigned format : {DT_LEFT, DT_CENTER, DT_RIGHT}) {
        SCOPED_TRACE(format);
        Canvas canvas(220, 50);
        canvas.Use(LogFontOf("Arial", -16, FW_BOLD));
        // DT_NOCLIP matters here: with clipping on, ink outside the box would be cut away and the
        // last two checks could not fail.
        canvas.Draw("Score 12345", rect, format | DT_NOCLIP);
        const Box ink = canvas.Changed();
        ASSERT_GT(ink.count, 0);
        if (format == DT_LEFT) {
            EXPECT_NEAR(ink.left, rect.left, 2);
        } else if (format == DT_RIGHT) {
            // The right edge is exclusive in both the box and the RECT, so the two can be compared
            // directly.
            EXPECT_NEAR(ink.right, rect.right, 2);
        } else {
            EXPECT_NEAR(ink.left + ink.right, rect.left + rect.right, 4); // centres within 2
        }
        EXPECT_GE(ink.left, rect.left);
        EXPECT_LE(ink.right, rect.right);
    }
}

TEST(TextClip, NoClipDrawsBeyondTheBoxAndClipDoesNot) {
    // The box is 30 by 10 while the text is 20 pixels to the em, so it must spill over on the
    // right and below.
    const RECT rect{40, 40, 70, 50}; // narrower and lower than the text
    for (bool noClip : {false, true}) {
        SCOPED_TRACE(noClip);
        Canvas canvas(200, 100);
        canvas.Use(LogFontOf("Arial", -20));
        SetBkMode(canvas.hdc, OPAQUE);
        SetBkColor(canvas.hdc, kRed);
        canvas.Draw("Clipped text", rect, DT_LEFT | (noClip ? DT_NOCLIP : 0));
        const Box changed = canvas.Changed();
        ASSERT_GT(changed.count, 0);
        const bool outside = changed.left < rect.left || changed.top < rect.top ||
                             changed.right > rect.right || changed.bottom > rect.bottom;
        // Works both ways: clipped text must stay in the box, and unclipped text must be seen to
        // leave it.
        EXPECT_EQ(outside, noClip);
    }
}

TEST(TextClip, DrawingStaysInsideTheBitmap) {
    // Text hanging over every edge, and far off it: nothing may be written out of bounds (the
    // sanitizer builds see it) and the visible part is still drawn.
    Canvas canvas(30, 12);
    canvas.Use(LogFontOf("Arial", -20));
    SetBkMode(canvas.hdc, OPAQUE);
    // The first two boxes hang over the top left and the bottom right corners; the other two miss
    // the bitmap altogether on either side. All are drawn on the same canvas, so ink from the
    // first two satisfies the final check.
    for (const RECT& rect : {RECT{-15, -8, 60, 30}, RECT{20, 5, 90, 40},
                             RECT{-500, -500, -400, -400}, RECT{5000, 5000, 6000, 6000}})
        canvas.Draw("Edge", rect, DT_LEFT | DT_NOCLIP);
    EXPECT_GT(canvas.Dark().count, 0);
}

// Each escapement turns the line about its start point, the top-left corner of the cell: the
// ink must lie in the turned cell box and reach along it. A quarter turn runs the text upward
// from the start point, with the cell to its right.
TEST(TextEscapement, LineTurnsAboutItsStartPoint) {
    const std::string text = "Upward";
    const POINT start{150, 150};
    // Tenths of a degree, counter-clockwise. -900 points the same way as 2700, which covers
    // negative angles.
    for (int escapement : {0, 450, 900, 1800, 2700, -900}) {
        SCOPED_TRACE(escapement);
        Canvas canvas(300, 300);
        LOGFONTA logFont = LogFontOf("Arial", -24);
        logFont.lfEscapement = logFont.lfOrientation = escapement;
        canvas.Use(logFont);
        const POINT extent = canvas.Extent(text);
        // The returned height is that of the upright cell, whatever the angle.
        EXPECT_EQ(
            canvas.Draw(text, {start.x, start.y, start.x + 10, start.y + 10}, DT_LEFT | DT_NOCLIP),
            extent.y);

        const double radians = escapement * 3.14159265358979 / 1800.0;
        const double c = std::cos(radians), s = std::sin(radians);
        double furthest = 0;
        int strays = 0;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x) {
                if (canvas.At(x, y) == kWhite) continue;
                // Turns each inked pixel back into the text's own axes, measured from its centre:
                // along runs with the line, down from its top to its foot. At 900, c is 0 and s is
                // 1, so a pixel 40 above the start and 10 to its right (u = 10, v = -40) gives
                // along 40 and down 10.
                const double u = x + 0.5 - start.x, v = y + 0.5 - start.y;
                const double along = u * c - v * s, down = u * s + v * c;
                // Two pixels of slack on each side leave room for smoothing and for rounding of
                // the turned outline.
                if (along < -2 || along > extent.x + 2 || down < -2 || down > extent.y + 2)
                    ++strays;
                furthest = std::max(furthest, along);
            }
        EXPECT_EQ(strays, 0);
        // A blank or bunched-up line has no strays either, so the ink must also reach four fifths
        // of the way along.
        EXPECT_GT(furthest, extent.x * 0.8);
    }
}

TEST(TextEscapement, QuarterTurnRunsUpward) {
    Canvas canvas(200, 200);
    LOGFONTA logFont = LogFontOf("Arial", -24);
    // Only the escapement is set here, leaving the orientation at its default, unlike in the test
    // before.
    logFont.lfEscapement = 900;
    canvas.Use(logFont);
    const POINT extent = canvas.Extent("Upward");
    SetBkMode(canvas.hdc, OPAQUE);
    SetBkColor(canvas.hdc, kRed);
    canvas.Draw("Upward", {50, 150, 60, 160}, DT_LEFT | DT_NOCLIP);

    const Box ink = canvas.Dark();
    // y grows downwards, so climbing means a smaller top. The ink must cover more than three
    // quarters of the text's length.
    EXPECT_LT(ink.top, 150 - extent.x * 3 / 4); // it climbs ...
    EXPECT_LE(ink.bottom, 151);                 // ... from the start point
    EXPECT_GE(ink.left, 49);
    EXPECT_LE(ink.right, 50 + extent.y + 1); // and is no wider than a cell
    // The background box turns with it: a cell wide, the text's length tall.
    const Box box = canvas.Changed();
    // Unlike the ink, the background has exact edges: the extent's height has become the width and
    // its width the height, measured up from the start point (50, 150).
    EXPECT_EQ(box.left, 50);
    EXPECT_EQ(box.right, 50 + extent.y);
    EXPECT_EQ(box.top, 150 - extent.x);
    EXPECT_EQ(box.bottom, 150);
}

TEST(TextBackground, OpaqueFillsTheCellsAndTransparentDoesNot) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        SCOPED_TRACE(mode);
        Canvas canvas(200, 80);
        canvas.Use(LogFontOf("Arial", -20));
        SetBkMode(canvas.hdc, mode);
        SetBkColor(canvas.hdc, kRed);
        canvas.Draw("Wide line\nab", {10, 10, 190, 70}, DT_LEFT);
        const Box red = canvas.Coloured(kRed);
        const Box changed = canvas.Changed();
        ASSERT_GT(changed.count, 0);
        if (mode == TRANSPARENT) {
            EXPECT_EQ(red.count, 0);
            continue;
        }
        const POINT first = canvas.Extent("Wide line"), second = canvas.Extent("ab");
        // Each changed pixel belongs to one of two cell boxes that neither overlap nor leave a
        // gap, so their areas add up exactly. This also shows that no ink falls outside the cells.
        EXPECT_EQ(changed.count, first.x * first.y + second.x * second.y);
        EXPECT_EQ(red.left, 10);
        EXPECT_EQ(red.right, 10 + first.x);
        // The second line starts exactly one cell below the first.
        EXPECT_EQ(red.bottom, 10 + 2 * first.y);
        // The short second line fills only its own width.
        EXPECT_EQ(canvas.At(10 + second.x + 2, 10 + first.y + 2), kWhite);
    }
}

TEST(TextPixels, ColourBlendIsRoundedAndFullCoverageIsExact) {
    // Black on white reads the coverage back: 255 - red.
    Canvas probe(160, 50);
    probe.Use(LogFontOf("Arial", -28));
    probe.Draw("Blend Ok", {5, 5, 160, 50}, DT_LEFT);

    // The two colours differ in each channel, and by different amounts, so swapped channels would
    // show up.
    const COLORREF text = RGB(200, 100, 50), ground = RGB(10, 20, 30);
    Canvas canvas(160, 50, false, ground);
    canvas.Use(LogFontOf("Arial", -28));
    SetTextColor(canvas.hdc, text);
    canvas.Draw("Blend Ok", {5, 5, 160, 50}, DT_LEFT);

    int full = 0, partial = 0;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            // The probe has the same font, text and position, so its pixel at (x, y) tells how
            // much of this one the glyph covers.
            const int coverage = 255 - probe.Red(x, y);
            full += coverage == 255;
            partial += coverage > 0 && coverage < 255;
            const COLORREF got = canvas.At(x, y);
            for (int shift : {0, 8, 16}) {
                // For red at coverage 128: (200 * 128 + 10 * 127) / 255 = 105.4, so 105. At 255
                // the result is the text colour exactly and at 0 the ground exactly. The tolerance
                // is nil, so a blend that cuts off instead of rounding fails.
                const int t = (text >> shift) & 0xFF, g = (ground >> shift) & 0xFF;
                const long expected = std::lround((t * coverage + g * (255 - coverage)) / 255.0);
                ASSERT_EQ(static_cast<long>((got >> shift) & 0xFF), expected)
                    << "at " << x << "," << y << " coverage " << coverage;
            }
        }
    // Makes sure that both solid and blended pixels were among those compared.
    EXPECT_GT(full, 50);
    EXPECT_GT(partial, 20);
}

TEST(TextPixels, MonochromeSetsBitsWhereCoverageIsAtLeastHalf) {
    Canvas probe(160, 50);
    probe.Use(LogFontOf("Arial", -28));
    probe.Draw("Mask me", {5, 5, 160, 50}, DT_LEFT);

    struct Case {
        COLORREF text;
        COLORREF fill;
    };
    // White on black and black on white show that the text colour decides the bit, rather than ink
    // always setting or always clearing it.
    for (const Case& c :
         {Case{kWhite, kBlack}, Case{kBlack, kWhite}, Case{RGB(0, 200, 0), kBlack}}) {
        SCOPED_TRACE(c.text);
        Canvas mask(160, 50, true, c.fill);
        mask.Use(LogFontOf("Arial", -28));
        SetTextColor(mask.hdc, c.text);
        mask.Draw("Mask me", {5, 5, 160, 50}, DT_LEFT);
        int inked = 0;
        for (int y = 0; y < mask.Height(); ++y)
            for (int x = 0; x < mask.Width(); ++x) {
                // The limit is 128 of 255: a pixel covered 127 keeps the fill, one covered 128
                // takes the text colour's bit.
                const bool covered = 255 - probe.Red(x, y) >= 128;
                inked += covered;
                ASSERT_EQ(mask.bitmap->BitRow(y)[x], covered ? ToBit(c.text) : ToBit(c.fill))
                    << "at " << x << "," << y;
            }
        EXPECT_GT(inked, 50);
    }
}

TEST(TextPixels, DrawingMarksTheChangedRows) {
    Canvas canvas(100, 60);
    canvas.Use(LogFontOf("Arial", -16));
    std::vector<std::uint64_t> before;
    // The stamps are read after the canvas has been filled and the font selected, so any
    // difference comes from the drawing alone.
    for (int y = 0; y < canvas.Height(); ++y) before.push_back(canvas.bitmap->RowStamp(y));
    canvas.Draw("Rows", {0, 20, 100, 60}, DT_LEFT);
    const Box ink = canvas.Changed();
    ASSERT_GT(ink.count, 0);
    for (int y = 0; y < canvas.Height(); ++y) {
        const std::uint64_t old = before[static_cast<std::size_t>(y)];
        // Each row with ink must get a new stamp, and rows above the box, which starts at 20, must
        // keep theirs. Rows inside the box but without ink may go either way and are not checked.
        if (y >= ink.top && y < ink.bottom) {
            EXPECT_NE(canvas.bitmap->RowStamp(y), old) << y;
        } else if (y < 20) {
            EXPECT_EQ(canvas.bitmap->RowStamp(y), old) << y;
        }
    }
}

TEST(TextCalcRect, MeasuresWithoutDrawing) {
    Canvas canvas(200, 100);
    canvas.Use(LogFontOf("Arial", -16));
    const POINT longest = canvas.Extent("A longer line");
    const int line = longest.y;

    // Starts as an empty box at (5, 7) to show that the size comes from the text alone.
    RECT rect{5, 7, 5, 7};
    // Three lines, with "\r\n" counted as one break. Only right and bottom are rewritten: right
    // from the longest line, bottom from the number of lines. DT_RIGHT does not move the left
    // edge.
    EXPECT_EQ(canvas.Draw("Short\nA longer line\r\nmid", &rect, DT_CALCRECT | DT_RIGHT), 3 * line);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.top, 7);
    EXPECT_EQ(rect.right, 5 + longest.x);
    EXPECT_EQ(rect.bottom, 7 + 3 * line);
    EXPECT_EQ(canvas.Changed().count, 0);

    // On one line the breaks are ordinary characters, measured like any other.
    RECT single{0, 0, 0, 0};
    EXPECT_EQ(canvas.Draw("Short\nA longer line", &single, DT_CALCRECT | DT_SINGLELINE), line);
    EXPECT_EQ(single.right, canvas.Extent("Short\nA longer line").x);
    EXPECT_GT(single.right, longest.x);

    // With no text the box shrinks to its top left corner and the height is 0, so the old right
    // and bottom must not survive.
    RECT empty{3, 4, 50, 60};
    EXPECT_EQ(canvas.Draw("", &empty, DT_CALCRECT), 0);
    EXPECT_EQ(empty.right, 3);
    EXPECT_EQ(empty.bottom, 4);
}

TEST(TextLineBreaks, CrLfAndCrLfBreakAlike) {
    struct Case {
        const char* text;
        int lines;
    };
    // "\r\n" is one break, but "\n\r" is two with an empty line between, hence 3 lines. A break at
    // the very end opens no further line, so "AB\n" counts 1, and so does "\n" alone.
    const Case cases[] = {{"AB\rCD", 2},   {"AB\nCD", 2}, {"AB\r\nCD", 2}, {"AB\n\rCD", 3},
                          {"AB\n\nCD", 3}, {"AB\n", 1},   {"\n", 1},       {"AB", 1}};
    Canvas reference(100, 80);
    reference.Use(LogFontOf("Arial", -16));
    reference.Draw("AB\nCD", {0, 0, 100, 80}, DT_LEFT);
    const int line = reference.Extent("AB").y;

    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        Canvas canvas(100, 80);
        canvas.Use(LogFontOf("Arial", -16));
        EXPECT_EQ(canvas.Draw(c.text, {0, 0, 100, 80}, DT_LEFT), c.lines * line);
        // The two-line cases must match "AB\nCD" pixel for pixel: a leftover half of "\r\n" drawn
        // as a character would show here.
        if (c.lines == 2) {
            EXPECT_TRUE(canvas.SamePixels(reference));
        }
    }
    // Length -1 reads up to the NUL.
    Canvas canvas(100, 80);
    canvas.Use(LogFontOf("Arial", -16));
    RECT rect{0, 0, 100, 80};
    EXPECT_EQ(DrawTextA(canvas.hdc, "AB\nCD", -1, &rect, DT_LEFT), 2 * line);
    EXPECT_TRUE(canvas.SamePixels(reference));
}

TEST(TextLineBreaks, SingleLineKeepsBreaksOnTheLine) {
    Canvas canvas(200, 80);
    canvas.Use(LogFontOf("Arial", -16));
    const int line = canvas.Extent("AB").y;
    EXPECT_EQ(canvas.Draw("AB\nCD", {0, 0, 200, 80}, DT_LEFT | DT_SINGLELINE), line);
    const Box ink = canvas.Changed();
    EXPECT_LE(ink.bottom, line);
    // The break takes up room as a character of its own, so the line is at least as long as
    // "ABCD"; 2 pixels are allowed for the space beside the last letter.
    EXPECT_GT(ink.right, canvas.Extent("ABCD").x - 2); // CD comes after AB on the same line
}

TEST(TextCp1252, HighBytesAreWindowsCharacters) {
    struct Case {
        unsigned char byte;
        char32_t expected;
    };
    // From 0x80 to 0x9F the code page has its own characters, such as the euro sign at 0x80. The
    // unassigned 0x81 and 0x9D map to the control characters of the same value, and from 0xA0 on
    // byte and code point agree.
    const Case cases[] = {{'A', U'A'},    {0x80, 0x20AC}, {0x85, 0x2026}, {0x8A, 0x0160},
                          {0x92, 0x2019}, {0x96, 0x2013}, {0x9F, 0x0178}, {0x81, 0x0081},
                          {0x9D, 0x009D}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF}};
    for (const Case& c : cases) EXPECT_EQ(Cp1252ToUnicode(c.byte), c.expected) << int{c.byte};

    // The euro sign is drawn, not the missing-glyph box an unassigned byte gives.
    const auto draw = [](const char* text, Canvas& canvas) {
        canvas.Use(LogFontOf("Arial", -24));
        canvas.Draw(text, {0, 0, 60, 40}, DT_LEFT);
    };
    Canvas euro(60, 40), unassigned(60, 40), alsoUnassigned(60, 40);
    draw("\x80", euro);
    draw("\x81", unassigned);
    draw("\x8D", alsoUnassigned);
    EXPECT_GT(euro.Dark().count, 0);
    // Two different unassigned bytes give the same picture, which identifies it as the
    // missing-glyph box; the euro sign must look different from it.
    EXPECT_FALSE(euro.SamePixels(unassigned));
    EXPECT_TRUE(unassigned.SamePixels(alsoUnassigned));
}

TEST(TextGlyphCache, SteadyStateRendersNothing) {
    // The way the play screen draws: a new font object around every text.
    const auto draw = [](Canvas& canvas) {
        canvas.Use(LogFontOf("Arial", -13, FW_BOLD));
        canvas.Draw("Monsters 42", {0, 0, 150, 30}, DT_RIGHT | DT_NOCLIP);
    };
    Canvas first(150, 30), second(150, 30);
    draw(first);
    // Read after the first text and compared with the count after the second. The cache is shared
    // by all tests in the process, so the number itself depends on what ran before.
    const std::uint64_t renders = GlyphCache::Instance().Renders();
    draw(second);
    // The second canvas made a font object of its own, so the cache has to recognise an equal font
    // and not the same handle.
    EXPECT_EQ(GlyphCache::Instance().Renders(), renders);
    EXPECT_TRUE(first.SamePixels(second));
}

TEST(TextGlyphCache, StaysBounded) {
    std::string every;
    // The counter is an int because a char could not go past 0xFF to end the loop. The string
    // holds the 224 characters from 0x20 to 0xFF.
    for (int c = 0x20; c <= 0xFF; ++c) every += static_cast<char>(c);
    Canvas canvas(50, 20);
    std::size_t largest = 0;
    for (int size = 6; size < 46; ++size) {
        canvas.Use(LogFontOf("Arial", -size));
        canvas.Draw(every, {0, 0, 50, 20}, DT_LEFT);
        // Sampled after each whole text, so the size may exceed the capacity by up to the glyphs
        // of one text; that is why the limit below adds every.size().
        largest = std::max(largest, GlyphCache::Instance().Size());
    }
    // Forty sizes of 224 characters would be 8960 glyphs kept without the bound.
    EXPECT_LE(largest, GlyphCache::kCapacity + every.size());
    EXPECT_GT(largest, every.size()); // it does keep glyphs across texts
}

TEST(TextApi, BadArgumentsAreRefused) {
    Canvas canvas(20, 20);
    RECT rect{0, 0, 20, 20};
    POINT size;
    EXPECT_EQ(DrawTextA(nullptr, "x", 1, &rect, DT_LEFT), 0);
    EXPECT_EQ(DrawTextA(canvas.hdc, "x", 1, nullptr, DT_LEFT), 0);
    EXPECT_EQ(DrawTextA(canvas.hdc, nullptr, -1, &rect, DT_LEFT), 0);
    EXPECT_EQ(DrawTextA(canvas.hdc, "", 0, &rect, DT_LEFT), 0);
    EXPECT_EQ(GetTextExtentPoint32A(nullptr, "x", 1, &size), 0);
    // DrawTextA takes -1 to mean "up to the NUL", but here a negative length is refused.
    EXPECT_EQ(GetTextExtentPoint32A(canvas.hdc, "x", -1, &size), 0);
    EXPECT_EQ(GetTextExtentPoint32A(canvas.hdc, "x", 1, nullptr), 0);
    // None of the refused calls may have drawn anything. This has to come before the valid call
    // below, which does.
    EXPECT_EQ(canvas.Changed().count, 0);
    // A fresh context has the system font selected and can draw with it.
    EXPECT_EQ(DrawTextA(canvas.hdc, "W", 1, &rect, DT_LEFT), 16);
    EXPECT_GT(canvas.Dark().count, 0);
}

TEST(FormFont, LogFontIsAtNinetySixPixelsPerInch) {
    struct Case {
        double size;
        bool bold;
        bool italic;
        int height;
        int weight;
    };
    // Points become pixels at 96 / 72: 12 gives 16, 8.25 gives 11, 9 gives 12. The sign is
    // negative because a point size describes the em and not the cell.
    const Case cases[] = {{12, true, false, -16, 700},
                          {8.25, false, false, -11, 400},
                          {9, false, true, -12, 400},
                          {10, true, true, -13, 700}}; // 13.33 rounds down
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        FormFont font;
        font.name = "Arial";
        font.size = c.size;
        font.bold = c.bold;
        font.italic = c.italic;
        const LOGFONTA logFont = font.LogFont();
        EXPECT_EQ(logFont.lfHeight, c.height);
        EXPECT_EQ(logFont.lfWeight, c.weight);
        EXPECT_EQ(logFont.lfItalic, c.italic ? 1 : 0);
        EXPECT_EQ(logFont.lfCharSet, 0);
        EXPECT_STREQ(logFont.lfFaceName, "Arial");
    }
    FormFont longName;
    longName.name = std::string(40, 'n');
    // The name field has 32 bytes, so a longer name is cut to 31 characters and a closing NUL.
    EXPECT_EQ(std::string(longName.LogFont().lfFaceName), std::string(31, 'n'));
}

TEST(FormFont, MeasuresLikeTheDrawnText) {
    FormFont font;
    font.name = "Arial";
    font.size = 12;
    font.bold = true;
    EXPECT_EQ(font.TextWidth(""), 0);
    EXPECT_LT(font.TextWidth("A"), font.TextWidth("AA"));
    EXPECT_LT(font.TextWidth("AA"), font.TextWidth("AA wide"));

    Canvas canvas(10, 10);
    // The canvas selects the font's own LOGFONTA, so FormFont's measuring is compared with what
    // the drawing calls report for the same font.
    canvas.Use(font.LogFont());
    const POINT extent = canvas.Extent("Player One");
    EXPECT_EQ(font.TextWidth("Player One"), extent.x);
    EXPECT_EQ(font.TextHeight("Player One"), extent.y);
    // Empty text still measures one line high, although its width is 0. DrawTextA with DT_CALCRECT
    // differs here: it gives a height of 0.
    EXPECT_EQ(font.TextHeight(""), extent.y);
    EXPECT_EQ(font.TextHeight("two\nlines"), 2 * extent.y);
    // The width is that of the widest line, and the break itself adds nothing.
    EXPECT_EQ(font.TextWidth("Player One\nx"), extent.x);
}

TEST(TextCp1252, Utf8TextBecomesTheCodePage) {
    struct Case {
        const char* what;
        std::string utf8;
        std::string ansi;
    };
    const Case cases[] = {
        {"plain ASCII", "Stone Ogre", "Stone Ogre"},
        {"Latin-1 letters",
         "Gr\xC3\xB6\xC3\x9F"
         "e",
         "Gr\xF6\xDF"
         "e"},
        {"the code page's own high row", "\xE2\x82\xAC \xE2\x80\x93 \xC5\xA0", "\x80 \x96 \x8A"},
        {"a character the code page lacks", "\xE6\x97\xA5\xE6\x9C\xAC", "??"},
        {"outside the basic plane",
         "a\xF0\x9F\x90\x89"
         "b",
         "a?b"},
        {"a byte already in the code page",
         "Gr\xF6\xDF"
         "e",
         "Gr\xF6\xDF"
         "e"},
        {"a sequence cut short", "ab\xC3", "ab\xC3"},
        {"an overlong form", "\xC0\xAF", "\xC0\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
        {"a C1 control the code page keeps", "\xC2\x81", "\x81"},
        {"a C1 control the code page lacks", "\xC2\x80", "?"},
        {"no text", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.ansi) << c.what;
}

TEST(TextPrefix, AnAmpersandUnderlinesTheNextCharacter) {
    const auto drawn = [](const std::string& text, unsigned format, Canvas& canvas) {
        // DT_SINGLELINE goes with each format, so the variants differ only in how they treat the
        // "&".
        canvas.Use(LogFontOf("Arial", -24));
        canvas.Draw(text, {4, 4, 196, 60}, DT_LEFT | DT_SINGLELINE | format);
    };
    Canvas prefixed(200, 64), plain(200, 64), literal(200, 64);
    drawn("A&bc", 0, prefixed);
    drawn("Abc", DT_NOPREFIX, plain);
    drawn("A&bc", DT_NOPREFIX, literal);
    // 24 * 1854 / 2048 = 21.7, so 22. With the text starting at y 4, the baseline is at 26.
    const int ascent = std::lround(24 * 1854.0 / 2048.0);
    // The extents are taken from the text without its "&", since GetTextExtentPoint32A measures an
    // ampersand like any other character.
    const int bLeft = 4 + prefixed.Extent("A").x, bRight = 4 + prefixed.Extent("Ab").x;
    // The same letters; below the baseline, a line under "b" and nowhere else.
    Box underline;
    // The letters are the same in both pictures, so whatever differs between them is the
    // underline.
    for (int y = 0; y < prefixed.Height(); ++y)
        for (int x = 0; x < prefixed.Width(); ++x)
            if (prefixed.At(x, y) != plain.At(x, y)) underline.Add(x, y);
    ASSERT_GT(underline.count, 0) << "no underline";
    EXPECT_EQ(underline.left, bLeft);
    EXPECT_EQ(underline.right, bRight);
    EXPECT_GT(underline.top, 4 + ascent);
    EXPECT_EQ(prefixed.At(bLeft, underline.top), kBlack);
    // With DT_NOPREFIX the "&" is a character like any other.
    EXPECT_GT(literal.Changed().right, plain.Changed().right);

    struct Case {
        const char* text;
        const char* drawnAs;
    } cases[] = {{"Rock_&&_Roll", "Rock_&_Roll"}, {"ab&", "ab"}, {"&&&&", "&&"}};
    // A doubled "&&" draws one ampersand, a single one at the end draws nothing, and "&&&&" draws
    // two. None of them leaves an underline, or the pictures would differ.
    for (const Case& c : cases) {
        Canvas canvas(200, 64), reference(200, 64);
        drawn(c.text, 0, canvas);
        drawn(c.drawnAs, DT_NOPREFIX, reference);
        EXPECT_TRUE(canvas.SamePixels(reference)) << c.text;
        RECT measured{0, 0, 0, 0};
        // Measuring must drop the same ampersands as drawing does, or a box sized to the text
        // would be too wide.
        canvas.Draw(c.text, &measured, DT_CALCRECT | DT_SINGLELINE);
        EXPECT_EQ(measured.right, canvas.Extent(c.drawnAs).x) << c.text;
    }
}

TEST(TextExtremes, BoxesAtTheEndsOfTheRangeNeitherOverflowNorDrawAstray) {
    // Boxes whose width, height or centre does not fit an int if worked out carelessly. INT_MAX -
    // INT_MIN already overflows, while the true middle of that range is about 0, so centred text
    // lies across the canvas edge and half of it shows.
    struct Case {
        const char* what;
        RECT rect;
        unsigned format;
        bool seen; // whether the text lands on the 120 x 60 canvas
    } cases[] = {
        {"centred between the ends: about the origin", {INT_MIN, 0, INT_MAX, 40}, DT_CENTER, true},
        {"centred past the top end", {INT_MAX - 10, 0, INT_MAX, 40}, DT_CENTER, false},
        {"right-aligned at the bottom end", {INT_MIN, 0, INT_MIN + 5, 40}, DT_RIGHT, false},
        {"centred down the whole range: about the origin",
         {0, INT_MIN, 100, INT_MAX},
         DT_VCENTER | DT_SINGLELINE,
         true},
        {"at the foot of the range",
         {0, INT_MIN, 100, INT_MIN + 3},
         DT_BOTTOM | DT_SINGLELINE,
         false},
        {"starting past the top end", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, DT_LEFT, false},
    };
    for (const Case& c : cases) {
        Canvas canvas(120, 60);
        canvas.Use(LogFontOf("Arial", -16));
        RECT rect = c.rect;
        // DT_NOCLIP keeps the box from hiding misplaced text: a position that wrapped round onto
        // the canvas would be seen. The break gives two lines, except where DT_SINGLELINE is set.
        canvas.Draw("Far away\nand more", &rect, c.format | DT_NOCLIP);
        EXPECT_EQ(canvas.Changed().count > 0, c.seen) << c.what;
    }
    // Measuring from the top end holds the far edges at the end of the range.
    Canvas canvas(120, 60);
    canvas.Use(LogFontOf("Arial", -16));
    // Adding the text's size to INT_MAX - 3 would overflow, so right and bottom are expected to
    // stop at INT_MAX instead of turning negative.
    RECT measured{INT_MAX - 3, INT_MAX - 3, 0, 0};
    canvas.Draw("Wide text\nTwo lines", &measured, DT_CALCRECT);
    EXPECT_EQ(measured.right, INT_MAX);
    EXPECT_EQ(measured.bottom, INT_MAX);
}

TEST(FormFont, SizesOfNoNumberOrNoEndAreHeld) {
    // Not-a-number gives 0, the default height. Sizes too large for the field, infinity among
    // them, stop at a million with the sign turned as usual, so a hugely negative size gives a
    // positive height. The plain case is 30 * 96 / 72 = 40.
    struct Case {
        double size;
        std::int32_t height;
    } cases[] = {{std::nan(""), 0},
                 {1e300, -1000000},
                 {-1e300, 1000000},
                 {std::numeric_limits<double>::infinity(), -1000000},
                 {30, -40}};
    for (const Case& c : cases) {
        FormFont font;
        font.size = c.size;
        EXPECT_EQ(font.LogFont().lfHeight, c.height) << c.size;
    }
}
