// The sprite-sheet animator: frame sizes, stepping and wrapping in fixed point, jumping to a
// frame, its errors, and drawing the current frame onto a context and into another sprite.
#include "graphics/kelAnimation3.h"

#include "graphics/SpriteTestSupport.h"
#include "graphics/kelSprite3.h"
#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using namespace game;
using testing_support::Busy;
using testing_support::Canvas;
using testing_support::PictureFolder;

namespace {

// The width and height are those of the whole sheet, and the counts say how many frames it is cut
// into. They are set after the sheet's own Initialize and must be in place before the animator
// gets it. Nothing is checked here, so the error test can pass counts such as 0 or -3.
std::shared_ptr<kelSprite3> Sheet(int width, int height, int across, int down) {
    auto sheet = std::make_shared<kelSprite3>();
    sheet->Initialize(true, width, height, 0, "", -1);
    sheet->NumberX = across;
    sheet->NumberY = down;
    return sheet;
}

TEST(Animation, TheFrameSizeComesFromTheSheetAndItsCounts) {
    kelAnimation3 a;
    a.Initialize(Sheet(400, 100, 4, 1));
    // 400 across in 4 columns gives frames 100 wide; the single row leaves the full height of 100.
    EXPECT_EQ(a.Width(), 100);
    EXPECT_EQ(a.Height(), 100);
    EXPECT_EQ(a.SpriteXLimit(), 4);
    EXPECT_EQ(a.SpriteYLimit(), 1);
    // Writing the size recomputes it from the sheet.
    a.SetWidth(7);
    EXPECT_EQ(a.Width(), 100);
    a.Size(3, 9);
    EXPECT_EQ(a.Width(), 100);
    EXPECT_EQ(a.Height(), 100);
}

TEST(Animation, SpriteSetWrapsTheFrameNumberAroundTheSheet) {
    kelAnimation3 a;
    a.Initialize(Sheet(400, 100, 4, 1));
    // The wrap is a modulo that never goes negative: with 4 columns, 5 gives 1, -1 gives 3 and -5
    // gives 3. The two extremes check that the wrap itself does not overflow: INT32_MIN divides by
    // 4 and gives 0, INT32_MAX leaves 3.
    const std::pair<int, int> cases[] = {{5, 1}, {-1, 3}, {-4, 0},        {3, 3},
                                         {0, 0}, {-5, 3}, {INT32_MIN, 0}, {INT32_MAX, 3}};
    for (const auto& [frame, shown] : cases) {
        a.SpriteSet(frame, 7);
        EXPECT_EQ(a.SpriteX(), shown) << frame;
        // Positions are in fixed point with 10000 units to a frame, so frame 3 stands at 30000.
        EXPECT_EQ(a.PositionX(), shown * 10000) << frame;
        EXPECT_EQ(a.SpriteY(), 0);
        // Back to frame 0 first, so that the check on SetSpriteX cannot pass on what SpriteSet
        // left behind.
        a.SpriteSet(0, 0);
        a.SetSpriteX(frame);
        EXPECT_EQ(a.SpriteX(), shown) << frame;
    }
    kelAnimation3 tall;
    tall.Initialize(Sheet(100, 300, 1, 3));
    // Rows wrap by the row count, not by the column count: -2 on 3 rows gives 1, where 4 would
    // have given 2.
    tall.SetSpriteY(-2);
    EXPECT_EQ(tall.SpriteY(), 1);
}

// A rotation of 10000 is one whole turn of the sheet, and the step is that rotation in position
// units. With 8 columns, 1250 gives 1250 * 8 = 10000, exactly one frame. 3333 on 3 columns stays
// 9999 and is not rounded up to a frame. INT32_MAX * 4 no longer fits 32 bits, so the product must
// be made in 64.
TEST(Animation, RotateSetGivesTheRotationTimesTheFrameCount) {
    struct Case {
        int across, rotate;
        std::int64_t step;
    } cases[] = {
        {8, 1250, 10000}, {8, 10000, 80000},   {4, 625, 2500},
        {4, 2500, 10000}, {4, -10000, -40000}, {4, -625, -2500},
        {1, 0, 0},        {3, 3333, 9999},     {4, INT32_MAX, std::int64_t{INT32_MAX} * 4},
    };
    for (const Case& c : cases) {
        kelAnimation3 a;
        a.Initialize(Sheet(c.across * 10, 20, c.across, 2));
        a.RotateSet(c.rotate, 5000);
        EXPECT_EQ(a.StepX(), c.step) << c.across << " frames, " << c.rotate;
        // The sheet has 2 rows, so 5000 down gives 5000 * 2 = 10000 whatever the column count is.
        EXPECT_EQ(a.StepY(), 10000);
    }
}

// Each Rotate adds the step and brings the sum back into 0 to 39999, the range of 4 frames. From
// frame 3 a step of 10000 reaches 40000 and becomes 0; from 0 a step of -2500 becomes 37500. A
// step of 50000 from 10000 makes 60000 and lands on 20000.
TEST(Animation, RotateAdvancesAndWrapsThePosition) {
    struct Case {
        const char* what;
        int start;  // frame
        int rotate; // for 4 frames across: a step of 4 times this
        std::vector<std::int64_t> positions;
    } cases[] = {
        {"quarter frames", 0, 625, {2500, 5000, 7500, 10000, 12500}},
        {"past the last frame", 3, 2500, {0, 10000}},
        {"a whole cycle backwards", 0, -10000, {0, 0}},
        {"backwards below the first frame", 0, -625, {37500, 35000}},
        {"backwards by whole frames", 1, -2500, {0, 30000, 20000}},
        {"a whole cycle forwards", 2, 10000, {20000, 20000}},
        {"more than a cycle", 1, 12500, {20000, 30000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kelAnimation3 a;
        a.Initialize(Sheet(400, 100, 4, 1));
        a.SpriteSet(c.start, 0);
        a.RotateSet(c.rotate, 0);
        for (const std::int64_t position : c.positions) {
            a.Rotate();
            EXPECT_EQ(a.PositionX(), position);
            // The frame shown is the position rounded down, so 37500 shows frame 3. Plain division
            // is enough here because the position is never negative.
            EXPECT_EQ(a.SpriteX(), position / 10000);
            EXPECT_EQ(a.PositionY(), 0);
        }
    }
}

// On a sheet of several rows each axis steps and wraps by its own frame count: the rows wrap at
// the number of rows, and a column wrapping past the last frame does not move the row.
TEST(Animation, EachAxisWrapsAtItsOwnFrameCount) {
    // With 3 rows the vertical range is 30000: 5000 down is a step of 15000, and the second Rotate
    // comes back to 0. The integer 10000 / 3 is 3333, a step of 9999, so row 2 goes from 20000 to
    // 29999 and then from 39998 to 9998.
    struct Case {
        const char* what;
        int startX, startY, rotateX, rotateY;
        std::vector<std::pair<std::int64_t, std::int64_t>> positions; // x, y after each Rotate
    } cases[] = {
        {"a frame and a half down",
         0,
         0,
         2500,
         5000,
         {{10000, 15000}, {20000, 0}, {30000, 15000}, {0, 0}, {10000, 15000}}},
        {"up by three quarters of a frame",
         1,
         0,
         0,
         -2500,
         {{10000, 22500}, {10000, 15000}, {10000, 7500}, {10000, 0}, {10000, 22500}}},
        {"the last column wraps in its own row", 3, 2, 2500, 0, {{0, 20000}, {10000, 20000}}},
        {"past the last row", 0, 2, 0, 10000 / 3, {{0, 29999}, {0, 9998}}},
        {"a whole cycle down", 2, 1, 0, 10000, {{20000, 10000}, {20000, 10000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kelAnimation3 a;
        a.Initialize(Sheet(400, 300, 4, 3));
        a.SpriteSet(c.startX, c.startY);
        a.RotateSet(c.rotateX, c.rotateY);
        for (const auto& [x, y] : c.positions) {
            a.Rotate();
            EXPECT_EQ(a.PositionX(), x);
            EXPECT_EQ(a.PositionY(), y);
            EXPECT_EQ(a.SpriteY(), y / 10000);
        }
    }
}

// INT32_MAX * 4 is 8589934588, far more than one cycle, so a single subtraction of 40000 would not
// bring the position back into range. The second rotation carries on from where the first one
// stopped, which also tries large backward steps from a position other than 0.
TEST(Animation, StepsBeyondThe32BitRangeWrapWithoutOverflowing) {
    kelAnimation3 a;
    a.Initialize(Sheet(400, 100, 4, 1));
    for (const int rotate : {INT32_MAX, INT32_MIN}) {
        a.RotateSet(rotate, 0);
        for (int i = 0; i < 5; ++i) {
            a.Rotate();
            EXPECT_GE(a.PositionX(), 0);
            EXPECT_LT(a.PositionX(), 40000);
        }
    }
}

// Both sheets have the same counts, so the kept values still fit: frame 2 is 20000 and 2500 * 4 is
// 10000.
TEST(Animation, InitializeKeepsThePositionAndTheSteps) {
    kelAnimation3 a;
    a.Initialize(Sheet(400, 100, 4, 1));
    a.SpriteSet(2, 0);
    a.RotateSet(2500, 0);
    a.Initialize(Sheet(400, 100, 4, 1));
    EXPECT_EQ(a.PositionX(), 20000);
    EXPECT_EQ(a.StepX(), 10000);
}

// Passes only when the call throws a RuntimeError with both this number and this text. A call that
// returns reaches ADD_FAILURE, and an exception of another type is not caught here.
void ExpectError(const std::function<void()>& call, std::uint32_t number, const std::string& text) {
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.Number(), number);
        EXPECT_EQ(error.Text(), text);
    }
}

// The cases also fix the order of the checks: both counts are tested for zero before any division,
// and the width comes before the height. So 0 by 0 names NumberX, and 410 by 101 in 4 by 2 names
// the width although the height is uneven too. A count of -3 counts as initialized and is refused
// because 400 leaves a remainder of 1.
TEST(Animation, ASheetThatCannotBeCutIntoFramesIsRefusedWithItsError) {
    struct Case {
        int width, height, across, down;
        std::uint32_t number;
        const char* text;
    } cases[] = {
        {400, 100, 0, 0, 0x80040003u,
         "Sprite passed to kelAnimation did not have NumberX initialized."},
        {400, 100, 4, 0, 0x80040003u,
         "Sprite passed to kelAnimation did not have NumberY initialized."},
        {410, 100, 4, 1, 0x80040002u, "Can't divide bitmap width '410' evenly into '4' sprites."},
        {410, 101, 4, 2, 0x80040002u, "Can't divide bitmap width '410' evenly into '4' sprites."},
        {400, 101, 4, 2, 0x80040002u, "Can't divide bitmap height '101' evenly into '2' sprites."},
        {400, 100, -3, 1, 0x80040002u, "Can't divide bitmap width '400' evenly into '-3' sprites."},
    };
    for (const Case& c : cases) {
        kelAnimation3 a;
        ExpectError([&] { a.Initialize(Sheet(c.width, c.height, c.across, c.down)); }, c.number,
                    c.text);
    }
}

// Mended: An animator without frames or without a sheet does nothing rather than divide by zero
// or read a sheet that is not there.
TEST(Animation, WithoutASheetNothingIsDrawnAndNothingMoves) {
    kelAnimation3 a;
    a.RotateSet(2500, 2500);
    a.Rotate();
    a.SpriteSet(3, 3);
    EXPECT_EQ(a.PositionX(), 0);
    EXPECT_EQ(a.MainHDC(), nullptr);
    // A null sheet is reported with the same error as a sheet whose NumberX is 0.
    ExpectError([&] { a.Initialize(nullptr); }, 0x80040003u,
                "Sprite passed to kelAnimation did not have NumberX initialized.");

    // The refused null sheet does not spoil the animator: it takes a proper sheet afterwards and
    // hands out that sheet's own contexts.
    auto sheet = Sheet(400, 100, 4, 1);
    a.Initialize(sheet);
    EXPECT_EQ(a.MainHDC(), sheet->MainHDC());
    EXPECT_EQ(a.MaskHDC(), sheet->MaskHDC());
    a.Terminate();
    // The animator shares ownership while it holds the sheet; a count of 1 shows that Terminate
    // gave its share up.
    EXPECT_EQ(sheet.use_count(), 1); // the sheet lives on with its owner
    EXPECT_EQ(a.MainHDC(), nullptr);
    a.SetWidth(5); // no sheet to take the size from
    EXPECT_EQ(a.Width(), 5);
    Canvas canvas(4, 4);
    a.BitBlt(canvas.hdc, nullptr, 0, 0);
    EXPECT_EQ(canvas.At(0, 0), testing_support::Backdrop(0, 0));
}

// --- Drawing ------------------------------------------------------------------------------

class AnimationDrawing : public testing::Test {
protected:
    // A sheet of the busy picture in frames of 6 x 5, `across` by `down`.
    std::shared_ptr<kelSprite3> BusySheet(const std::string& name, int across, int down,
                                          bool mask = true) {
        // The size is left to the picture: 4 by 2 frames make it 24 by 10, which the animator cuts
        // back into frames of 6 by 5.
        auto s = std::make_shared<kelSprite3>();
        s->Initialize(mask, -1, -1, -1, pictures.Write(name, 6 * across, 5 * down, Busy), 0);
        s->NumberX = across;
        s->NumberY = down;
        return s;
    }

    // Must stay declared before the sheet, since members are initialized in order of declaration
    // and BusySheet writes its file into this folder.
    PictureFolder pictures;
    std::shared_ptr<kelSprite3> sheet = BusySheet("sheet.gif", 4, 2);
};

TEST_F(AnimationDrawing, TheCurrentFrameIsDrawnAsTheSheetDrawsThatPart) {
    kelAnimation3 a;
    a.Initialize(sheet);
    // The last two frames differ in column and row, so mixing up the axes or their frame sizes
    // shows.
    for (const auto& [fx, fy] : {std::pair{0, 0}, {2, 1}, {3, 0}}) {
        SCOPED_TRACE(testing::Message() << fx << "," << fy);
        a.SpriteSet(fx, fy);
        Canvas drawn(20, 20), wanted(20, 20);
        a.BitBlt(drawn.hdc, nullptr, 3, 4);
        // Frame (2, 1) starts at picture pixel (12, 5). Both canvases begin with the same
        // backdrop, so paint outside the frame is caught as well.
        sheet->BitBltDeluxe(wanted.hdc, nullptr, 3, 4, 6, 5, 6 * fx, 5 * fy, SRCCOPY);
        Canvas stretched(20, 20), wantedStretch(20, 20);
        // Twice as wide and three times as high, so that a scale used on the wrong axis is
        // noticed.
        a.StretchBlt(stretched.hdc, nullptr, 1, 2, 12, 15);
        sheet->StretchBltDeluxe(wantedStretch.hdc, nullptr, 1, 2, 12, 15, 6 * fx, 5 * fy, 6, 5,
                                SRCCOPY);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                ASSERT_EQ(drawn.At(x, y), wanted.At(x, y)) << x << "," << y;
                ASSERT_EQ(stretched.At(x, y), wantedStretch.At(x, y)) << x << "," << y;
            }
    }
}

// Into another sprite the frame makes the target opaque where it is opaque and shows exactly its
// colours there; around its shape the target keeps its own pixels.
TEST_F(AnimationDrawing, AFrameDrawnIntoASpriteReplacesItsPixelsOnlyUnderTheFramesShape) {
    const std::int32_t own = RGB(0x10, 0x20, 0x40);
    for (const bool stretch : {false, true}) {
        SCOPED_TRACE(stretch);
        kelAnimation3 a;
        a.Initialize(sheet);
        a.SpriteSet(1, 1);
        kelSprite3 target;
        target.Initialize(true, 16, 14, 0, "", -1);
        // The band covers rows 0 to 2 and the frame starts at row 1, so part of it lands on opaque
        // paint. There a frame that only ORed its colours in would give a mixture with this
        // colour.
        target.DrawRectangle(0, 0, 16, 3, own); // an opaque band across the top
        if (stretch)
            a.StretchBlt(target.MainHDC(), target.MaskHDC(), 2, 1, 12, 10);
        else
            a.BitBlt(target.MainHDC(), target.MaskHDC(), 2, 1);
        const int scale = stretch ? 2 : 1;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 16; ++x) {
                std::int32_t want = y < 3 ? own : -2;
                const int u = (x - 2) / scale, v = (y - 1) / scale;
                // The tests on x and y are needed besides those on u and v: division rounds
                // towards zero, so at scale 2 the column x = 1 gives u = 0 and would pass as
                // inside.
                if (x >= 2 && y >= 1 && u < 6 && v < 5) {
                    // Frame (1, 1) starts at (6, 5). Stretched, target pixel (9, 6) has u = 3 and
                    // v = 2 and so shows picture pixel (9, 7).
                    const COLORREF p = Busy(6 + u, 5 + v);
                    if (p != 0) want = static_cast<std::int32_t>(p);
                }
                ASSERT_EQ(target.GetPixel(x, y), want) << x << "," << y;
            }
    }
}

// Rotating down a sheet of three rows draws the frames of the row the position has reached,
// taken from the sheet at the frame's own place.
TEST_F(AnimationDrawing, RotatingDownTheRowsDrawsTheFramesOfEachRow) {
    const auto tall = BusySheet("tall.gif", 2, 3);
    kelAnimation3 a;
    a.Initialize(tall);
    // The rows fall slightly behind: y runs 9999, 19998, 29997, then 39996 wraps to 9996, and
    // 19995. Rounded down that is rows 0, 1, 2, 0, 1, while the column changes on every turn.
    a.RotateSet(5000, 3333); // a frame across and 9999 units, a hair less than a frame, down
    a.SpriteSet(1, 0);
    const std::pair<int, int> frames[] = {{0, 0}, {1, 1}, {0, 2}, {1, 0}, {0, 1}};
    for (const auto& [fx, fy] : frames) {
        a.Rotate();
        SCOPED_TRACE(testing::Message() << a.PositionX() << "," << a.PositionY());
        ASSERT_EQ(a.SpriteX(), fx);
        ASSERT_EQ(a.SpriteY(), fy);
        // One pixel larger than the frame on each side, so drawing past its edges shows.
        Canvas drawn(8, 7);
        a.BitBlt(drawn.hdc, nullptr, 1, 1);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 8; ++x) {
                COLORREF want = testing_support::Backdrop(x, y);
                if (x >= 1 && x < 7 && y >= 1 && y < 6) {
                    const COLORREF p = Busy(6 * fx + x - 1, 5 * fy + y - 1);
                    if (p != 0) want = p;
                }
                ASSERT_EQ(drawn.At(x, y), want) << x << "," << y;
            }
    }
}

// A sheet without mask has no see-through pixels: its frame is drawn as it is, black included,
// and into another sprite it makes the whole frame opaque.
TEST_F(AnimationDrawing, ASheetWithoutMaskDrawsItsFramesWhole) {
    const auto plain = BusySheet("plain.gif", 4, 2, false);
    ASSERT_EQ(plain->MaskHDC(), nullptr);
    kelAnimation3 a;
    a.Initialize(plain);
    a.SpriteSet(3, 1);
    for (const bool stretch : {false, true}) {
        SCOPED_TRACE(stretch);
        const int scale = stretch ? 2 : 1;
        Canvas drawn(16, 14);
        kelSprite3 target;
        target.Initialize(true, 16, 14, 0, "", -1);
        if (stretch) {
            a.StretchBlt(drawn.hdc, nullptr, 2, 1, 12, 10);
            a.StretchBlt(target.MainHDC(), target.MaskHDC(), 2, 1, 12, 10);
        } else {
            a.BitBlt(drawn.hdc, nullptr, 2, 1);
            a.BitBlt(target.MainHDC(), target.MaskHDC(), 2, 1);
        }
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 16; ++x) {
                const int u = (x - 2) / scale, v = (y - 1) / scale;
                const bool inside = x >= 2 && y >= 1 && u < 6 && v < 5;
                // Frame (3, 1) starts at (18, 5). The 0 outside is only a filler that neither
                // check below uses.
                const COLORREF p = inside ? Busy(18 + u, 5 + v) : 0;
                // Unlike the masked tests, black is not left out: picture pixel (18, 9) is black,
                // as 18 + 2 * 9 divides by 9, and must cover the backdrop.
                ASSERT_EQ(drawn.At(x, y), inside ? p : testing_support::Backdrop(x, y))
                    << x << "," << y;
                // Black inside the frame must read back as opaque 0, not as the see-through -2 the
                // target started with.
                ASSERT_EQ(target.GetPixel(x, y), inside ? static_cast<std::int32_t>(p) : -2)
                    << x << "," << y;
            }
    }
}

} // namespace
