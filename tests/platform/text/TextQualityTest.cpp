// A font asked for without smoothing: on a colour bitmap each pixel of the text is the text colour
// or untouched, and exactly the pixels that the same text sets on a monochrome bitmap.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace platform;

namespace {

// Fill and ink lie at least 180 apart in each channel, so a pixel blended halfway is plainly
// neither.
constexpr int kWidth = 120, kHeight = 60;
constexpr COLORREF kFill = RGB(10, 200, 30), kInk = RGB(200, 20, 220);

// Draws the text onto a new bitmap filled with `fill` and returns it; the caller deletes it.
HBITMAP Draw(const std::string& text, std::uint8_t quality, int escapement, bool monochrome,
             COLORREF fill, COLORREF ink) {
    const HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, monochrome ? 1 : 32, nullptr);
    const HDC hdc = CreateCompatibleDC(nullptr);
    const HGDIOBJ oldBitmap = SelectObject(hdc, bitmap);
    // Filling through SetPixelV works the same for both bitmap depths.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) SetPixelV(hdc, x, y, fill);
    LOGFONTA font;
    font.lfHeight = -22;
    font.lfQuality = quality;
    font.lfItalic = 1;
    // Angles are in tenths of a degree, counter-clockwise: 300 is 30 degrees.
    font.lfEscapement = font.lfOrientation = escapement;
    std::strcpy(font.lfFaceName, "DejaVu Serif");
    const HFONT f = CreateFontIndirectA(&font);
    const HGDIOBJ oldFont = SelectObject(hdc, f);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, ink);
    // Turned text climbs from its start point, so it starts at y 55, near the foot of the 60-pixel
    // bitmap. DT_NOCLIP lets it leave the box.
    RECT rect{4, escapement ? 55 : 4, kWidth, kHeight};
    DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &rect, DT_NOCLIP);
    SelectObject(hdc, oldFont);
    DeleteObject(f);
    // The bitmap is taken out of the context before the context is deleted, as the caller goes on
    // to read it and delete it.
    SelectObject(hdc, oldBitmap);
    DeleteDC(hdc);
    return bitmap;
}

TEST(TextQuality, UnsmoothedTextSetsTheSamePixelsOnColourAsOnMonochrome) {
    for (const int escapement : {0, 300}) {
        SCOPED_TRACE(escapement);
        const HBITMAP colour =
            Draw("Quillfern", NONANTIALIASED_QUALITY, escapement, false, kFill, kInk);
        const HBITMAP mono = Draw("Quillfern", NONANTIALIASED_QUALITY, escapement, true,
                                  RGB(255, 255, 255), RGB(0, 0, 0));
        int ink = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const COLORREF c = FromPixel(colour->ColourRow(y)[x]);
                // ASSERT stops at the first wrong pixel instead of reporting up to 7200 of them.
                ASSERT_TRUE(c == kFill || c == kInk) << x << "," << y;
                // The monochrome picture is black on white, so a 0 bit is ink. Comparing the two
                // truths catches both missing and extra pixels.
                ASSERT_EQ(c == kInk, mono->BitRow(y)[x] == 0) << x << "," << y;
                ink += c == kInk;
            }
        // Two blank bitmaps would pass every comparison above; this rules them out.
        EXPECT_GT(ink, 100);
        DeleteObject(colour);
        DeleteObject(mono);
    }
}

TEST(TextQuality, OtherQualitiesStaySmoothed) {
    const HBITMAP colour = Draw("Quillfern", 0, 0, false, kFill, kInk);
    int blended = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const COLORREF c = FromPixel(colour->ColourRow(y)[x]);
            // Counts pixels that are neither fill nor ink, which only smoothing at the glyph edges
            // produces here.
            blended += c != kFill && c != kInk;
        }
    EXPECT_GT(blended, 20);
    DeleteObject(colour);
}

} // namespace
