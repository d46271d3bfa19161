// The drawing operations of the sprite surface: each draws what plain GDI draws, and on a sprite
// makes exactly that opaque, so that the sprite drawn with its mask shows what was drawn and
// nothing else. Also the font and text operations, and drawing into another sprite's mask.
#include "graphics/kelSprite3.h"

#include "graphics/SpriteTestSupport.h"
#include "graphics/modGraphic.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/text/Text.h"
#include "platform/window/Form.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace platform;
using namespace game;
using testing_support::Backdrop;
using testing_support::Busy;
using testing_support::Canvas;
using testing_support::PictureFolder;

namespace {

constexpr int kWidth = 40, kHeight = 30;
constexpr std::int32_t kRed = RGB(220, 30, 40), kBlue = RGB(20, 40, 230);
constexpr std::int32_t kGreen = RGB(30, 200, 60);
// What the plain surface starts with; no operation below draws in it.
constexpr std::int32_t kUntouched = RGB(1, 2, 3);

// The sprite drawn with its mask onto a backdrop shows its colour image exactly where GetPixel
// says it is opaque and the backdrop elsewhere, and its see-through pixels are black.
void ExpectConsistent(const kelSprite3& s) {
    Canvas canvas(s.Width(), s.Height());
    s.BitBlt(canvas.hdc, nullptr, 0, 0);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const std::int32_t seen = s.GetPixel(x, y);
            if (seen == -2) {
                ASSERT_EQ(GetPixel(s.MainHDC(), x, y), 0u) << x << "," << y;
            }
            ASSERT_EQ(canvas.At(x, y), seen == -2 ? Backdrop(x, y) : static_cast<COLORREF>(seen))
                << x << "," << y;
        }
}

// A band of opaque paint the operations draw over and beside, so that they must leave what they
// do not cover as it was.
void StartWithBand(kelSprite3& s) {
    s.DrawRectangle(0, 12, kWidth, 16, kGreen);
}

struct Operation {
    const char* what;
    std::function<void(kelSprite3&)> draw;
};

const POINT kTriangle[] = {{3, 2}, {36, 9}, {12, 27}};

const Operation kOperations[] = {
    {"pixel", [](kelSprite3& s) { s.DrawPixel(7, 4, kRed); }},
    {"black pixel", [](kelSprite3& s) { s.DrawPixel(7, 4, 0); }},
    {"line", [](kelSprite3& s) { s.DrawLine(0, 0, 10, 0, kRed, 1); }},
    {"wide slanted line", [](kelSprite3& s) { s.DrawLine(2, 27, 35, 3, kBlue, 3); }},
    {"black line", [](kelSprite3& s) { s.DrawLine(2, 20, 35, 20, 0, 2); }},
    {"rectangle", [](kelSprite3& s) { s.DrawRectangle(4, 5, 21, 25, kRed); }},
    {"rectangle with a thick border",
     [](kelSprite3& s) { s.DrawRectangleDeluxe(5, 5, 30, 22, kRed, 3, kBlue); }},
    {"black rectangle with a border",
     [](kelSprite3& s) { s.DrawRectangleDeluxe(5, 5, 30, 22, 0, 2, kRed); }},
    {"ellipse", [](kelSprite3& s) { s.DrawEllipse(3, 2, 33, 27, kRed); }},
    {"ellipse with a thick border",
     [](kelSprite3& s) { s.DrawEllipseDeluxe(3, 2, 33, 27, kRed, 3, kBlue); }},
    {"polygon", [](kelSprite3& s) { s.DrawPolygon(kTriangle, kRed, 2, kBlue); }},
    {"negative colours paint black", [](kelSprite3& s) { s.DrawEllipse(3, 2, 33, 27, -1); }},
    {"shape reaching past the edges",
     [](kelSprite3& s) { s.DrawEllipseDeluxe(-20, -10, 60, 50, kBlue, 4, kRed); }},
    {"shape of no size", [](kelSprite3& s) { s.DrawRectangleDeluxe(9, 9, 9, 20, kRed, 1, kRed); }},
};

TEST(SpriteDrawing, EachOperationMakesExactlyWhatItDrawsOpaque) {
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.what);
        kelSprite3 sprite;
        sprite.Initialize(true, kWidth, kHeight, 0, "", -1); // see-through all over
        StartWithBand(sprite);
        kelSprite3 plain;
        plain.Initialize(false, kWidth, kHeight, kUntouched, "", -1);
        StartWithBand(plain);
        op.draw(sprite);
        op.draw(plain);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::int32_t drawn = plain.GetPixel(x, y);
                ASSERT_EQ(sprite.GetPixel(x, y), drawn == kUntouched ? -2 : drawn) << x << "," << y;
            }
        ExpectConsistent(sprite);
    }
}

TEST(SpriteDrawing, APixelOfMinus2IsSeeThroughAndOf0OpaqueBlack) {
    kelSprite3 s;
    s.Initialize(true, 4, 4, RGB(9, 9, 9), "", -1); // opaque all over
    s.DrawPixel(1, 1, -2);
    s.DrawPixel(2, 2, 0);
    EXPECT_EQ(s.GetPixel(1, 1), -2);
    EXPECT_EQ(GetPixel(s.MainHDC(), 1, 1), 0u);
    EXPECT_EQ(s.GetPixel(2, 2), 0);
    EXPECT_EQ(s.GetPixel(0, 0), RGB(9, 9, 9));
    ExpectConsistent(s);
}

TEST(SpriteDrawing, ALineLeavesOutItsEndPoint) {
    kelSprite3 s;
    s.Initialize(true, 12, 2, 0, "", -1);
    s.DrawLine(0, 0, 10, 0, kRed, 1);
    for (int x = 0; x < 12; ++x) EXPECT_EQ(s.GetPixel(x, 0), x < 10 ? kRed : -2) << x;
    for (int x = 0; x < 12; ++x) EXPECT_EQ(s.GetPixel(x, 1), -2) << x;
}

TEST(SpriteDrawing, AThickEllipseBorderIsOpaqueInItsBorderColour) {
    kelSprite3 s;
    s.Initialize(true, kWidth, kHeight, 0, "", -1);
    s.DrawEllipseDeluxe(0, 0, kWidth, kHeight, kRed, 3, kBlue);
    const int middle = kHeight / 2;
    for (int x = 0; x < 3; ++x) EXPECT_EQ(s.GetPixel(x, middle), kBlue) << x;
    EXPECT_EQ(s.GetPixel(3, middle), kRed);
    EXPECT_EQ(s.GetPixel(kWidth / 2, middle), kRed);
}

// Known pixels at known places: the fill inside, the border colour over the whole width of the
// pen (centred on the outline), the last point of a polygon counted, and untouched pixels
// see-through. A sprite compared with a plain surface cannot tell swapped colours or an ignored
// pen width; these can.
TEST(SpriteDrawing, ShapesPutTheirBorderAndFillColoursWhereTheyBelong) {
    struct Pixel {
        int x, y;
        std::int32_t colour;
    };
    const POINT square[] = {{5, 4}, {32, 4}, {32, 25}, {5, 25}};
    const struct Case {
        const char* what;
        std::function<void(kelSprite3&)> draw;
        std::vector<Pixel> pixels;
    } cases[] = {
        {"a line of width 3 covers the row above and below",
         [](kelSprite3& s) { s.DrawLine(2, 10, 30, 10, kRed, 3); },
         {{15, 9, kRed}, {15, 10, kRed}, {15, 11, kRed}, {15, 8, -2}, {15, 12, -2}}},
        {"a rectangle with a thick border",
         [](kelSprite3& s) { s.DrawRectangleDeluxe(5, 5, 30, 22, kRed, 3, kBlue); },
         {{5, 13, kBlue},
          {6, 13, kBlue},
          {10, 13, kRed},
          {17, 13, kRed},
          {17, 5, kBlue},
          {17, 6, kBlue},
          {17, 10, kRed},
          {2, 13, -2},
          {17, 2, -2},
          {35, 13, -2}}},
        {"a square polygon: its fourth corner counts",
         [&](kelSprite3& s) { s.DrawPolygon(square, kRed, 1, kBlue); },
         {{18, 14, kRed},
          {8, 22, kRed},
          {5, 14, kBlue},
          {7, 25, kBlue},
          {18, 4, kBlue},
          {2, 14, -2},
          {18, 27, -2}}},
        {"a polygon's border as wide as its pen",
         [&](kelSprite3& s) { s.DrawPolygon(square, kRed, 3, kBlue); },
         {{5, 14, kBlue}, {6, 14, kBlue}, {9, 14, kRed}, {18, 5, kBlue}, {18, 8, kRed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kelSprite3 s;
        s.Initialize(true, kWidth, kHeight, 0, "", -1);
        c.draw(s);
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(s.GetPixel(p.x, p.y), p.colour) << p.x << "," << p.y;
        ExpectConsistent(s);
    }
}

// Chosen: Negative drawing colours paint black; on a sprite that black is opaque, and only -2
// given to DrawPixel on a sprite is see-through. On a surface without mask -2 is just another
// negative colour.
TEST(SpriteDrawing, NegativeColoursPaintBlack) {
    const struct Case {
        const char* what;
        std::function<void(kelSprite3&)> draw;
        int x, y;
        std::int32_t onSprite, onPlain;
    } cases[] = {
        {"pixel of -2", [](kelSprite3& s) { s.DrawPixel(7, 4, -2); }, 7, 4, -2, 0},
        {"pixel of -1", [](kelSprite3& s) { s.DrawPixel(7, 4, -1); }, 7, 4, 0, 0},
        {"pixel of the lowest colour", [](kelSprite3& s) { s.DrawPixel(7, 4, INT32_MIN); }, 7, 4, 0,
         0},
        {"line of -2", [](kelSprite3& s) { s.DrawLine(0, 4, 20, 4, -2, 1); }, 7, 4, 0, 0},
        {"fill of -2", [](kelSprite3& s) { s.DrawRectangleDeluxe(2, 2, 20, 20, -2, 1, kRed); }, 9,
         9, 0, 0},
        {"border of -3", [](kelSprite3& s) { s.DrawRectangleDeluxe(2, 2, 20, 20, kRed, 1, -3); }, 2,
         9, 0, 0},
        {"ellipse of -1", [](kelSprite3& s) { s.DrawEllipse(2, 2, 20, 20, -1); }, 11, 11, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kelSprite3 sprite;
        sprite.Initialize(true, kWidth, kHeight, kUntouched, "", -1); // opaque all over
        kelSprite3 plain;
        plain.Initialize(false, kWidth, kHeight, kUntouched, "", -1);
        c.draw(sprite);
        c.draw(plain);
        EXPECT_EQ(sprite.GetPixel(c.x, c.y), c.onSprite);
        EXPECT_EQ(plain.GetPixel(c.x, c.y), c.onPlain);
        EXPECT_EQ(sprite.GetPixel(kWidth - 1, kHeight - 1), kUntouched);
    }
}

TEST(SpriteDrawing, NoOperationLeavesAGdiObjectBehind) {
    const int before = GdiLiveObjects();
    {
        kelSprite3 s;
        s.Initialize(true, kWidth, kHeight, 0, "", -1);
        for (const Operation& op : kOperations) op.draw(s);
        s.DrawText("Leak", 1, 1, kRed, 0, 0.5, 0, 0, 0, 0);
        EXPECT_EQ(GdiLiveObjects(), before + 4); // its two contexts and two bitmaps
    }
    EXPECT_EQ(GdiLiveObjects(), before);
}

// --- Fonts and text -----------------------------------------------------------------------

LOGFONTA Face(const char* name, int height) {
    LOGFONTA font;
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    std::strncpy(font.lfFaceName, name, sizeof font.lfFaceName - 1);
    return font;
}

// The text drawn with plain GDI in `font` into `rect` onto a colour surface; what DrawText must
// match on a surface without mask.
std::vector<COLORREF> Plain(const std::string& text, const LOGFONTA& font, RECT rect,
                            unsigned format, int width = 100, int height = 60) {
    Canvas canvas(width, height);
    const HFONT f = CreateFontIndirectA(&font);
    const HGDIOBJ old = SelectObject(canvas.hdc, f);
    SetBkMode(canvas.hdc, TRANSPARENT);
    SetTextColor(canvas.hdc, kRed);
    DrawTextA(canvas.hdc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    SelectObject(canvas.hdc, old);
    DeleteObject(f);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(canvas.At(x, y));
    return pixels;
}

// The surface's colour image drawn onto the same backdrop.
std::vector<COLORREF> Shown(const kelSprite3& s) {
    Canvas canvas(s.Width(), s.Height());
    s.BitBlt(canvas.hdc, nullptr, 0, 0);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) pixels.push_back(canvas.At(x, y));
    return pixels;
}

// A surface without mask whose image is the backdrop, so that its draw compares with Plain's.
struct BackdropSurface {
    BackdropSurface(int width = 100, int height = 60) {
        s.Initialize(false, width, height, 0, "", -1);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) SetPixelV(s.MainHDC(), x, y, Backdrop(x, y));
    }
    kelSprite3 s;
};

TEST(SpriteText, FontFillsTheDescriptionFromTheHiddenFormAndMeasuresThere) {
    kelSprite3 s;
    s.Font("Liberation Sans", 15, true, true);
    EXPECT_STREQ(s.mFont.lfFaceName, "Liberation Sans");
    EXPECT_EQ(s.mFont.lfHeight, -20); // 15 points at 96 pixels per inch
    EXPECT_EQ(s.mFont.lfWeight, FW_BOLD);
    EXPECT_EQ(s.mFont.lfItalic, 1);
    FormFont same;
    same.name = "Liberation Sans";
    same.size = 15;
    same.bold = same.italic = true;
    EXPECT_EQ(s.FontWidth("Brontide"), static_cast<float>(same.TextWidth("Brontide")));
    EXPECT_EQ(s.FontHeight("two\rlines"), static_cast<float>(same.TextHeight("two\rlines")));
    EXPECT_GT(s.FontWidth("Brontide"), 40.0f);
}

struct TextCase {
    const char* what;
    int left, top, style, right, bottom, fontWidth, fontHeight;
    double angle;
    RECT rect;     // the text rectangle plain GDI gets
    LOGFONTA font; // and the font
};

TEST(SpriteText, DrawTextDrawsLikeDrawTextAWithItsRectangleAndFont) {
    const LOGFONTA base = Face("DejaVu Sans", -14);
    LOGFONTA wide = base;
    wide.lfWidth = 12;
    wide.lfHeight = 20;
    LOGFONTA turned = base;
    turned.lfEscapement = turned.lfOrientation = 900;
    const TextCase cases[] = {
        {"default rectangle: right is Width - pLeft", 10, 5, DT_RIGHT, 0, 0, 0, 0, 0,
         RECT{10, 5, 90, 55}, base},
        {"default rectangle: bottom is Height - pTop", 3, 8, DT_BOTTOM | DT_SINGLELINE, 0, 0, 0, 0,
         0, RECT{3, 8, 97, 52}, base},
        {"given rectangle", 10, 5, DT_CENTER, 70, 40, 0, 0, 0, RECT{10, 5, 70, 40}, base},
        {"width and height of the font", 2, 2, 0, 0, 0, 12, 20, 0, RECT{2, 2, 98, 58}, wide},
        {"a quarter turn is escapement 900", 20, 50, 0, 0, 0, 0, 0, 3.14159265358979 / 2,
         RECT{20, 50, 80, 10}, turned},
        {"no angle keeps the font's", 2, 2, 0, 0, 0, 0, 0, 0, RECT{2, 2, 98, 58}, base},
        {"a negative angle too", 2, 2, 0, 0, 0, 0, 0, -1, RECT{2, 2, 98, 58}, base},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        BackdropSurface surface;
        surface.s.mFont = base;
        surface.s.DrawText("Brontide", c.left, c.top, kRed, c.style, c.angle, c.right, c.bottom,
                           c.fontWidth, c.fontHeight);
        const std::vector<COLORREF> want = Plain("Brontide", c.font, c.rect, c.style | DT_NOCLIP);
        EXPECT_EQ(Shown(surface.s), want);
        EXPECT_NE(want, Plain("", base, c.rect, 0)) << "the case draws something";
    }
}

// The angle becomes tenths of a degree with pi written as 3.14159265358979, rounded halves to
// even: 1.5 tenths (exactly, with that constant) gives 2, where a longer pi would give 1.4999...
// and so 1; 2.5 tenths gives 2, where halves rounded up would give 3.
TEST(SpriteText, TheAngleInTenthsUsesTheShortPiAndRoundsHalvesToEven) {
    constexpr double kPi = 3.14159265358979;
    const LOGFONTA base = Face("DejaVu Sans", -24);
    const auto turned = [&](int tenths) {
        LOGFONTA font = base;
        font.lfEscapement = font.lfOrientation = tenths;
        return Plain("Brontide Brontide Brontide", font, RECT{4, 4, 396, 56}, DT_NOCLIP, 400, 60);
    };
    // The tenths differ on the surface, or the cases would prove nothing.
    ASSERT_NE(turned(1), turned(2));
    ASSERT_NE(turned(3), turned(2));
    for (const double tenths : {1.5, 2.5}) {
        SCOPED_TRACE(tenths);
        BackdropSurface surface(400, 60);
        surface.s.mFont = base;
        surface.s.DrawText("Brontide Brontide Brontide", 4, 4, kRed, 0, tenths * kPi / 1800, 0, 0,
                           0, 0);
        EXPECT_TRUE(Shown(surface.s) == turned(2));
    }
}

TEST(SpriteText, BeforeAnyFontTheTextIsDrawnWithTheEmptyDescription) {
    BackdropSurface surface;
    surface.s.DrawText("Brontide", 4, 4, kRed, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Shown(surface.s), Plain("Brontide", LOGFONTA{}, RECT{4, 4, 96, 56}, DT_NOCLIP));
}

TEST(SpriteText, TextOnASpriteIsOpaqueInItsColourAndNothingElseChanges) {
    for (const double angle : {0.0, 0.7}) {
        SCOPED_TRACE(angle);
        kelSprite3 s;
        s.Initialize(true, 100, 60, 0, "", -1);
        StartWithBand(s);
        s.Font("DejaVu Serif", 16, false, true);
        s.DrawText("Quillfern & Co", 5, 10, kBlue, 0, angle, 0, 0, 0, 0);
        int text = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x) {
                const std::int32_t p = s.GetPixel(x, y);
                const bool band = y >= 12 && y < 16 && x < kWidth;
                if (p == kBlue)
                    ++text;
                else
                    ASSERT_EQ(p, band ? kGreen : -2) << x << "," << y;
            }
        EXPECT_GT(text, 100);
        ExpectConsistent(s);
    }
}

// --- Drawing into another sprite through its mask -----------------------------------------

class SpriteIntoSprite : public testing::Test {
protected:
    PictureFolder pictures;
    const std::string busy = pictures.Write("busy.gif", 6, 5, Busy);
};

TEST_F(SpriteIntoSprite, StretchingAWholeSpriteMakesTheTargetOpaqueWhereItsScaledPixelsAre) {
    for (const bool sourceHasMask : {true, false}) {
        SCOPED_TRACE(sourceHasMask);
        kelSprite3 source;
        source.Initialize(sourceHasMask, -1, -1, -1, busy, 0);
        kelSprite3 target;
        target.Initialize(true, 16, 14, 0, "", -1);
        source.StretchBlt(target.MainHDC(), target.MaskHDC(), 2, 1, 12, 10);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 16; ++x) {
                std::int32_t want = -2;
                if (x >= 2 && x < 14 && y >= 1 && y < 11) {
                    const COLORREF p = Busy((x - 2) / 2, (y - 1) / 2);
                    if (p != 0 || !sourceHasMask) want = static_cast<std::int32_t>(p);
                }
                ASSERT_EQ(target.GetPixel(x, y), want) << x << "," << y;
            }
        ExpectConsistent(target);
    }
}

// A sprite drawn into another sprite through its mask adds its colours to what the target shows
// there: only the target's mask is cleared.
TEST_F(SpriteIntoSprite, ASpriteDrawnOverOpaquePaintAddsItsColours) {
    kelSprite3 source;
    source.Initialize(true, -1, -1, -1, busy, 0);
    kelSprite3 target;
    target.Initialize(true, 6, 5, RGB(0x10, 0x20, 0x40), "", -1);
    source.BitBlt(target.MainHDC(), target.MaskHDC(), 0, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(target.GetPixel(x, y),
                      static_cast<std::int32_t>(Busy(x, y) | RGB(0x10, 0x20, 0x40)))
                << x << "," << y;
    ExpectConsistent(target);
}

} // namespace
