/*
 * Checks a picture cut into a grid of tiles of at most 180 x 180 pixels, from its creation through
 * filling, painting and drawing to its release. Several tests write a picture computed by a
 * function of the point, load it, and compare what GetPixel returns, or what a draw leaves on a
 * canvas, with that same function. The pixel scale and the raster fast paths are state shared by
 * the whole process, so the fixtures and a scope guard reset them. Tests of release compare the
 * number of live GDI objects before and after.
 */
#include "graphics/kelSprites3.h"

#include "graphics/SpriteTestSupport.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

using namespace platform;
using namespace game;
using testing_support::Backdrop;
using testing_support::Busy;
using testing_support::Canvas;
using testing_support::PictureFolder;
using testing_support::Seen;

namespace {

// Edge of a full tile. A picture 600 wide has three such columns and a last one of 600 - 540 = 60.
constexpr int kTile = 180;

// Counts the points of [0, width) x [0, height) where got(x, y) differs from want(x, y) and
// names the first, so a wrong picture fails once and not ninety thousand times.
template <class Got, class Want>
testing::AssertionResult Matches(int width, int height, const Got& got, const Want& want) {
    int wrong = 0;
    testing::Message first;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto g = got(x, y);
            const auto w = want(x, y);
            if (g == w) continue;
            // The increment comes after the comparison, so only the first mismatch writes to the
            // message; later ones are just counted.
            if (wrong++ == 0)
                first << "first at (" << x << "," << y << "): got " << g << ", expected " << w;
        }
    if (wrong == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << wrong << " pixels differ, " << first;
}

// The pixels the set reads.
template <class Want>
testing::AssertionResult ReadsAs(const kelSprites3& set, int width, int height, const Want& want) {
    // Width and height may be larger than the set: points past its edge are then read as well, and
    // want must give -2 for them.
    return Matches(
        width, height, [&](int x, int y) { return set.GetPixel(x, y); }, want);
}

// The pixels of a canvas after a draw.
template <class Want> testing::AssertionResult Shows(const Canvas& canvas, const Want& want) {
    // Compares the whole canvas, also around the drawn area, so a pixel written outside the
    // picture fails too.
    return Matches(
        canvas.Width(), canvas.Height(), [&](int x, int y) { return canvas.At(x, y); }, want);
}

// GetPixel gives -2 both for a see-through pixel and for a point outside the tiles. No RGB value
// can equal it: RGB leaves the top byte 0, while -2 has it at 255.
std::int32_t SeeThrough(int, int) {
    return -2;
}

class TiledSprite : public testing::Test {
protected:
    // The scale outlives a single test, so the old one is kept first. With 3 x 6 a 100 x 50
    // picture loads as 300 x 300.
    void SetUp() override {
        saved = GetPixelScale();
        SetPixelScale({3.0, 6.0});
    }
    // Runs also after a failed ASSERT has left the test body early, so a changed scale cannot leak
    // into the next test.
    void TearDown() override { SetPixelScale(saved); }

    PictureFolder pictures;
    PixelScale saved;
};

// --- The grid -----------------------------------------------------------------------------

TEST(TiledSpriteGrid, TilesAre180SquareExceptTheLastColumnAndRow) {
    struct Case {
        int width, height, columns, rows, lastWidth, lastHeight;
    };
    // Counts are size / 180 rounded up, and the last tile holds what remains. An exact multiple
    // gives a full last tile and no empty one after it: 360 is 180 + 180, while 361 adds a third
    // column 1 pixel wide.
    const Case cases[] = {
        {600, 175, 4, 1, 60, 175},  {360, 10, 2, 1, 180, 10}, {361, 10, 3, 1, 1, 10},
        {540, 360, 3, 2, 180, 180}, {541, 1, 4, 1, 1, 1},     {180, 181, 1, 2, 180, 1},
        {300, 300, 2, 2, 120, 120}, {1, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        kelSprites3 set;
        set.Initialize(true, c.width, c.height, nullptr);
        EXPECT_EQ(set.Width(), c.width);
        EXPECT_EQ(set.Height(), c.height);
        EXPECT_TRUE(set.Sprite());
        // ASSERT and not EXPECT: the loops below use these counts to ask for tiles, so a wrong
        // count has to stop the test here.
        ASSERT_EQ(set.CountX(), c.columns);
        ASSERT_EQ(set.CountY(), c.rows);
        // Tiles are numbered from 1 in both directions, so the last index equals the count.
        for (int col = 1; col <= c.columns; ++col)
            for (int row = 1; row <= c.rows; ++row) {
                const kelSprite3& tile = set.Tile(col, row);
                EXPECT_EQ(tile.Width(), col == c.columns ? c.lastWidth : kTile) << col << row;
                EXPECT_EQ(tile.Height(), row == c.rows ? c.lastHeight : kTile) << col << row;
                EXPECT_TRUE(tile.Sprite());
            }
        // A new set is black and see-through everywhere.
        EXPECT_TRUE(ReadsAs(set, c.width, c.height, SeeThrough));
    }
}

TEST(TiledSpriteGrid, ASetWithoutMasksHasTilesWithoutMasks) {
    kelSprites3 set;
    // 200 pixels make two columns, 180 and 20 wide. Both are checked because the flag has to reach
    // every tile.
    set.Initialize(false, 200, 20, nullptr);
    EXPECT_FALSE(set.Sprite());
    EXPECT_EQ(set.Tile(1, 1).MaskHDC(), nullptr);
    EXPECT_EQ(set.Tile(2, 1).MaskHDC(), nullptr);
}

TEST(TiledSpriteGrid, RoundUpGoesTowardPlusInfinityAtTheGivenDecimals) {
    struct Case {
        double value;
        int digits;
        double expected;
    };
    // The digits shift the rounding place: 1.231 at 2 digits is 123.1 hundredths, which goes up to
    // 124, and -1.239 is -123.9, which goes up to -123. For -0.5 a negative zero passes as well,
    // since EXPECT_DOUBLE_EQ takes -0 and 0 as equal.
    const Case cases[] = {
        {3.2, 0, 4},         {3.0, 0, 3},      {-0.5, 0, 0},       {-1.5, 0, -1},
        {600.0 / 180, 0, 4}, {1.231, 2, 1.24}, {-1.239, 2, -1.23}, {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundUp(c.value, c.digits), c.expected) << c.value << ", " << c.digits;
}

// --- Reading pixels -----------------------------------------------------------------------

TEST(TiledSpriteGetPixel, ReadsTheTileThatHoldsThePointAfterRoundingHalvesToEven) {
    const std::int32_t corner = RGB(1, 2, 3), two = RGB(20, 0, 0), three = RGB(30, 0, 0),
                       second = RGB(0, 40, 0);
    kelSprites3 set;
    set.Initialize(true, 600, 175, nullptr);
    // The right and bottom edges are left out, so a box from (599, 174) to (600, 175) marks
    // exactly one pixel. The four marks have different colours, so a wrong result also tells which
    // point was read.
    set.DrawRectangle(599, 174, 600, 175, corner);
    set.DrawRectangle(2, 0, 3, 1, two);
    set.DrawRectangle(3, 0, 4, 1, three);
    set.DrawRectangle(181, 5, 182, 6, second);
    struct Case {
        double x, y;
        std::int32_t expected;
    };
    // The point (599, 174) lies in column 4, which starts at 540, at the tile's own x of 59. At x
    // = 600 column 4 is still the one chosen, but its tile is only 60 wide; 720 would need a fifth
    // column.
    const Case cases[] = {
        {599, 174, corner}, // the last pixel of tile (4, 1)
        {599.4, 174.4, corner},
        {600, 0, -2},  // past the narrow last tile
        {720, 0, -2},  // past the last column
        {0, 175, -2},  // past the tile's height
        {0, 180, -2},  // past the last row
        {-0.4, 0, -2}, // column 0
        {0, -0.4, -2}, // row 0
        {2, 0, two},
        {2.5, 0, two}, // halves go to the even neighbour
        {2.6, 0, three},
        {3.4, 0.4, three},
        {3.5, 0, -2},
        {181, 5, second}, // picture coordinates, not tile ones
        {1, 5, -2},
    };
    for (const Case& c : cases) EXPECT_EQ(set.GetPixel(c.x, c.y), c.expected) << c.x << "," << c.y;
}

// --- Loading enlarged ---------------------------------------------------------------------

TEST_F(TiledSprite, LoadingEnlargesEveryPixelIntoAnExactBlock) {
    const int width = 100, height = 50;
    // Busy both writes the file and gives the expected colours below, so no reference picture is
    // needed.
    const std::string path = pictures.Write("busy.gif", width, height, Busy);
    struct Case {
        int scaleX, scaleY;
        int width, height, columns, rows;
    };
    // Every scale here divides 180, so blocks never straddle two tiles: at 3 x 6 a full tile shows
    // 60 x 30 source pixels.
    const Case cases[] = {
        {3, 6, 300, 300, 2, 2}, // the game's big pixel
        {2, 2, 200, 100, 2, 1},
        {1, 1, 100, 50, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scaleX << " x " << c.scaleY);
        // Has to come before LoadSprites, which enlarges by the scale in force. It replaces the
        // one from SetUp, and TearDown still restores the saved one.
        SetPixelScale({static_cast<double>(c.scaleX), static_cast<double>(c.scaleY)});
        const int sx = c.scaleX, sy = c.scaleY;
        const auto set = LoadSprites(path);
        ASSERT_EQ(set->Width(), c.width);
        ASSERT_EQ(set->Height(), c.height);
        EXPECT_TRUE(set->Sprite());
        ASSERT_EQ(set->CountX(), c.columns);
        ASSERT_EQ(set->CountY(), c.rows);
        // Integer division leads each enlarged pixel back to its source: at 3 x 6 the point (181,
        // 13) belongs to source pixel (60, 2).
        EXPECT_TRUE(ReadsAs(*set, set->Width(), set->Height(),
                            [&](int x, int y) { return Seen(Busy(x / sx, y / sy)); }));
        // The first column and the first row past the picture. For 300 x 300 these lie inside the
        // range of the second column and row, whose tiles are only 120 wide and high.
        EXPECT_EQ(set->GetPixel(set->Width(), 0), -2);
        EXPECT_EQ(set->GetPixel(0, set->Height()), -2);
    }
}

// With a scale that does not divide 180, each tile shows a whole number of source pixels,
// rounded down, and starts at a whole source pixel.
TEST_F(TiledSprite, AScaleThatDoesNotDivideTheTileStartsEachTileAtAWholeSourcePixel) {
    // 180 / 7 is 25.7, so a tile takes 25 source pixels across. Column index 2 therefore starts at
    // source pixel 50 and index 3 at 75, where one unbroken enlargement would show 360 / 7 = 51
    // and 540 / 7 = 77.
    SetPixelScale({7, 6});
    const auto set = LoadSprites(pictures.Write("busy.gif", 100, 50, Busy));
    ASSERT_EQ(set->Width(), 700);
    ASSERT_EQ(set->CountX(), 4);
    for (int column = 0; column < 4; ++column)
        for (const int y : {1, 7, 13})
            EXPECT_EQ(set->GetPixel(180 * column, y), Seen(Busy(25 * column, y / 6)))
                << "column " << column + 1 << ", y " << y;
}

TEST_F(TiledSprite, LoadSpriteGivesThePictureAtItsOwnSizeWithAMask) {
    // The fixture's scale of 3 x 6 is in force here, yet the size stays 30 x 20: this loader does
    // not enlarge.
    const auto sprite = LoadSprite(pictures.Write("busy.gif", 30, 20, Busy));
    ASSERT_EQ(sprite->Width(), 30);
    ASSERT_EQ(sprite->Height(), 20);
    ASSERT_TRUE(sprite->Sprite());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(sprite->GetPixel(x, y), Seen(Busy(x, y)));
}

// The message panel refills one 600 x 175 set for every slide: a slide is cut at the panel's
// edge, and where a smaller one does not reach, nothing of the slide before shows.
TEST_F(TiledSprite, FillingOneToOneCutsALargePictureAndLeavesTheRestOfASmallOneSeeThrough) {
    const int panelWidth = 600, panelHeight = 175;
    kelSprites3 panel;
    panel.Initialize(true, panelWidth, panelHeight, nullptr);
    // One colour that is not black covers the whole panel, so any pixel left over from it is sure
    // to be seen.
    const auto previous = LoadSprite(pictures.Write("previous.gif", panelWidth, panelHeight,
                                                    [](int, int) { return RGB(9, 9, 9); }));
    struct Case {
        int width, height;
    };
    // Larger both ways, smaller both ways, an exact fit, and narrower but taller. The last one is
    // cut at the bottom and leaves the right side uncovered in the same fill.
    for (const Case c : {Case{700, 200}, Case{100, 50}, Case{600, 175}, Case{200, 300}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Refilled in every round, so each slide follows a fully covered panel, whatever size the
        // slide before it had.
        panel.FillSprite(*previous, false);
        const auto slide = LoadSprite(pictures.Write("slide.gif", c.width, c.height, Busy));
        panel.FillSprite(*slide, false);
        EXPECT_EQ(panel.Width(), panelWidth);
        EXPECT_EQ(panel.Height(), panelHeight);
        const auto covered = [&](int x, int y) {
            return x < c.width && y < c.height && x < panelWidth && y < panelHeight;
        };
        // Reads one column and one row more than the panel has; covered is false there, so they
        // must give -2.
        EXPECT_TRUE(ReadsAs(panel, panelWidth + 1, panelHeight + 1,
                            [&](int x, int y) { return covered(x, y) ? Seen(Busy(x, y)) : -2; }));
        // Drawn, a see-through pixel must not add any colour of the slide before.
        Canvas canvas(panelWidth, panelHeight);
        panel.BitBlt(canvas.hdc, nullptr, 0, 0);
        // Black source pixels count as see-through as well, so the backdrop is expected there even
        // inside the slide.
        EXPECT_TRUE(Shows(canvas, [&](int x, int y) {
            return covered(x, y) && Busy(x, y) != 0 ? Busy(x, y) : Backdrop(x, y);
        }));
    }
}

// --- Painting -----------------------------------------------------------------------------

TEST(TiledSpriteDrawRectangle, PaintsOnlyTheTileThatHoldsTheCorner) {
    const std::int32_t paint = RGB(70, 80, 90), later = RGB(5, 5, 200), lower = RGB(0, 99, 0);
    kelSprites3 set;
    set.Initialize(true, 600, 400, nullptr);
    // Only the part up to the tile's edge is painted: x from 170 to 179. The columns 180 to 189
    // keep reading -2.
    set.DrawRectangle(170, 10, 190, 20, paint);   // crosses from tile (1, 1) into (2, 1)
    set.DrawRectangle(190, 30, 200, 36, later);   // inside tile (2, 1)
    set.DrawRectangle(370, 200, 380, 212, lower); // inside tile (3, 2)
    // The colours are held as std::int32_t and not as COLORREF, so that all returns of this lambda
    // have the same type as -2.
    EXPECT_TRUE(ReadsAs(set, 600, 400, [&](int x, int y) {
        if (x >= 170 && x < 180 && y >= 10 && y < 20) return paint;
        if (x >= 190 && x < 200 && y >= 30 && y < 36) return later;
        if (x >= 370 && x < 380 && y >= 200 && y < 212) return lower;
        return -2;
    }));
    // Seen through the tiles themselves, at the tiles' own coordinates.
    EXPECT_EQ(set.Tile(1, 1).GetPixel(179, 19), paint);
    // Picture point (180, 10), the first place where paint spilling over from tile (1, 1) would
    // show.
    EXPECT_EQ(set.Tile(2, 1).GetPixel(0, 10), -2);
    EXPECT_EQ(set.Tile(2, 1).GetPixel(10, 30), later);
    // Tile (3, 2) starts at (360, 180), so picture point (370, 200) is (10, 20) here.
    EXPECT_EQ(set.Tile(3, 2).GetPixel(10, 20), lower);
}

TEST(TiledSpriteDrawRectangle, ACornerOffTheGridPaintsNothing) {
    struct Case {
        int x1, y1, x2, y2;
    };
    // The first corner alone picks the tile. The box from (-200, -200) to (300, 300) covers much
    // of the picture and still paints nothing, and x = 600 falls in column 4 but past its 60
    // pixels.
    const Case cases[] = {
        {-1, 5, 20, 15},   {5, -1, 20, 15},   {-181, 5, 20, 15}, {-200, -200, 300, 300},
        {720, 5, 800, 15}, {5, 180, 20, 190}, {600, 5, 610, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1);
        // A new set for each case, so paint from one cannot be blamed on another.
        kelSprites3 set;
        set.Initialize(true, 600, 175, nullptr);
        set.DrawRectangle(c.x1, c.y1, c.x2, c.y2, RGB(255, 0, 0));
        EXPECT_TRUE(ReadsAs(set, 600, 175, SeeThrough));
    }
}

// --- Drawing ------------------------------------------------------------------------------

// Each tile goes through the masked draw, which has a fast path; both paths must agree.
class TiledSpriteBitBlt : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { SetRasterFastPaths(GetParam()); }
    // The switch holds for the whole process; the fast paths are on again for whatever test runs
    // next.
    void TearDown() override { SetRasterFastPaths(true); }

    PictureFolder pictures;
};

TEST_P(TiledSpriteBitBlt, EveryTileLandsAtItsPlaceAlsoWhenPartlyOffTheDestination) {
    const int width = 600, height = 175;
    kelSprites3 set;
    set.Initialize(true, width, height, nullptr);
    // The loaded picture is a temporary that ends with this statement, so the draws below rely on
    // pixels copied into the tiles.
    set.FillSprite(*LoadSprite(pictures.Write("busy.gif", width, height, Busy)), false);
    struct Case {
        int left, top;
    };
    // On a 500 x 200 canvas, a left of -200 puts the first tile wholly outside and cuts the
    // second, which starts at -20. The third case is cut at the left and top, the last one at the
    // right and bottom.
    for (const Case at : {Case{-200, 10}, Case{0, 0}, Case{-20, -100}, Case{350, 60}}) {
        SCOPED_TRACE(testing::Message() << "at " << at.left << "," << at.top);
        Canvas canvas(500, 200);
        set.BitBlt(canvas.hdc, nullptr, at.left, at.top);
        EXPECT_TRUE(Shows(canvas, [&](int x, int y) {
            const int px = x - at.left, py = y - at.top;
            const bool covered = px >= 0 && px < width && py >= 0 && py < height;
            return covered && Busy(px, py) != 0 ? Busy(px, py) : Backdrop(x, y);
        }));
    }
}

TEST_P(TiledSpriteBitBlt, StretchingTwiceKeepsTheTilesTogether) {
    // Two full tiles and one a single pixel wide. Doubled, they start at x = 5, 365 and 725, so a
    // gap or an overlap at a seam would shift or lose columns.
    const int width = 361, height = 20;
    kelSprites3 set;
    set.Initialize(true, width, height, nullptr);
    set.FillSprite(*LoadSprite(pictures.Write("busy.gif", width, height, Busy)), false);
    // Leaves 5 pixels free at the left and 3 at the right, top and bottom, where the backdrop has
    // to survive.
    Canvas canvas(2 * width + 8, 2 * height + 6);
    set.StretchBlt(canvas.hdc, nullptr, 5, 3, 2 * width, 2 * height);
    EXPECT_TRUE(Shows(canvas, [&](int x, int y) {
        const int px = (x - 5) / 2, py = (y - 3) / 2;
        // Tests x >= 5 and not px >= 0: division truncates toward zero, so x = 4 also gives px = 0
        // and would count as covered.
        const bool covered = x >= 5 && y >= 3 && px < width && py < height;
        return covered && Busy(px, py) != 0 ? Busy(px, py) : Backdrop(x, y);
    }));
}

// Runs each test of the suite twice, once without and once with the fast paths.
INSTANTIATE_TEST_SUITE_P(FastPaths, TiledSpriteBitBlt, testing::Bool());

// --- Lifecycle ----------------------------------------------------------------------------

TEST(TiledSpriteLifecycle, TerminateOnAnEmptySetDoesNothing) {
    const int live = GdiLiveObjects();
    kelSprites3 set;
    set.Terminate();
    set.Terminate();
    EXPECT_EQ(set.CountX(), 0);
    EXPECT_EQ(set.CountY(), 0);
    EXPECT_EQ(set.GetPixel(0, 0), -2);
    EXPECT_EQ(GdiLiveObjects(), live);
}

TEST(TiledSpriteLifecycle, ATerminatedSetIsEmptyAndCanBeMadeAgain) {
    // Made before the count is taken, so its own GDI objects are in both numbers.
    Canvas canvas(40, 40);
    const int live = GdiLiveObjects();
    kelSprites3 set;
    set.Initialize(true, 400, 200, nullptr);
    set.DrawRectangle(0, 0, 30, 30, RGB(1, 2, 3));
    set.Terminate();
    // A second call must find nothing left to release.
    set.Terminate();
    EXPECT_EQ(GdiLiveObjects(), live);
    EXPECT_EQ(set.CountX(), 0);
    EXPECT_EQ(set.CountY(), 0);
    EXPECT_EQ(set.GetPixel(5, 5), -2);
    // The emptied set has no tiles, so painting and both draws must pass without touching the
    // canvas.
    set.DrawRectangle(0, 0, 30, 30, RGB(1, 2, 3));
    set.BitBlt(canvas.hdc, nullptr, 0, 0);
    set.StretchBlt(canvas.hdc, nullptr, 0, 0, 40, 40);
    EXPECT_EQ(canvas.At(5, 5), Backdrop(5, 5));
    EXPECT_EQ(GdiLiveObjects(), live);

    set.Initialize(true, 20, 20, nullptr);
    set.DrawRectangle(0, 0, 10, 10, RGB(4, 5, 6));
    EXPECT_EQ(set.GetPixel(5, 5), static_cast<std::int32_t>(RGB(4, 5, 6)));
}

TEST_F(TiledSprite, NothingOutlivesTheSet) {
    Canvas canvas(50, 50);
    const std::string path = pictures.Write("busy.gif", 100, 50, Busy);
    // Each life runs entirely inside its lambda, so its sets and pictures are destroyed before the
    // objects are counted again.
    const std::pair<const char*, std::function<void()>> lives[] = {
        {"made, filled, painted and drawn",
         [&] {
             kelSprites3 set;
             set.Initialize(true, 600, 175, nullptr);
             set.FillSprite(*LoadSprite(path), false);
             set.DrawRectangle(10, 10, 20, 20, RGB(1, 1, 1));
             set.BitBlt(canvas.hdc, nullptr, -10, -10);
             set.StretchBlt(canvas.hdc, nullptr, 0, 0, 50, 50);
         }},
        {"made twice",
         [&] {
             kelSprites3 set;
             set.Initialize(true, 600, 175, nullptr);
             // Made over a live set: the four tiles of the first call must be released, not just
             // replaced by the six of this one.
             set.Initialize(false, 200, 400, nullptr);
         }},
        {"loaded enlarged", [&] { LoadSprites(path); }},
        {"filled while made",
         [&] {
             // Declared before the set, so it is still alive while Initialize fills the tiles from
             // it.
             const auto source = LoadSprite(path);
             kelSprites3 set;
             set.Initialize(true, 300, 300, source.get());
         }},
    };
    for (const auto& [name, life] : lives) {
        SCOPED_TRACE(name);
        const int live = GdiLiveObjects();
        life();
        EXPECT_EQ(GdiLiveObjects(), live);
    }
}

} // namespace

// --- Limits -------------------------------------------------------------------------------

namespace {

// Sets the loader's scale for one scope.
class LoadScale {
public:
    // before_ is initialised before the body runs, so it holds the scale from before the change.
    explicit LoadScale(PixelScale scale) : before_(GetPixelScale()) { SetPixelScale(scale); }
    ~LoadScale() { SetPixelScale(before_); }
    // A copy would set the old scale a second time when it is destroyed, so copying is ruled out.
    LoadScale(const LoadScale&) = delete;
    LoadScale& operator=(const LoadScale&) = delete;

private:
    PixelScale before_;
};

void ExpectVideoMemoryError(const std::function<void()>& call) {
    try {
        call();
        // Reached only if the call returns normally. An exception of another type is not caught
        // here and fails the test through the framework.
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.Number(), kErrorVideoMemory);
        EXPECT_EQ(error.Text(), kVideoMemoryText);
    }
}

} // namespace

TEST_F(TiledSprite, AnEnlargementOver256MillionPixelsIsRefusedBeforeAnyTileIsMade) {
    const std::string path = pictures.Write("small.gif", 40, 25, Busy);
    const int live = GdiLiveObjects();
    {
        // 40 x 25 pixels enlarged 400 x 700 times: 16000 x 17500, 280 million pixels.
        const LoadScale scale({400, 700});
        ExpectVideoMemoryError([&] { LoadSprites(path); });
        // Enlargements beyond the 32-bit range are refused the same way.
        const LoadScale huge({1e12, 1e-3});
        // 40 x 1e12 is 4e13 columns. When the block ends, the two guards unwind in reverse order,
        // first to 400 x 700 and then to the fixture's 3 x 6.
        ExpectVideoMemoryError([&] { LoadSprites(path); });
    }
    EXPECT_EQ(GdiLiveObjects(), live);
    // The same picture at the game's own scale loads as before.
    const auto loaded = LoadSprites(path);
    // 40 x 3 and 25 x 6, which also shows that the guards brought the scale back.
    EXPECT_EQ(loaded->Width(), 120);
    EXPECT_EQ(loaded->Height(), 150);
}

TEST(TiledSpriteLimits, ASetOver256MillionPixelsIsRefusedAndLeftEmpty) {
    const int live = GdiLiveObjects();
    kelSprites3 set;
    // Gives the set a tile first, so the refusals below must also drop what it held before.
    set.Initialize(true, 40, 40, nullptr);
    // 16000 x 16001 is 256,016,000, one row of 16000 over the limit. Two sides of INT32_MIN
    // multiply to a positive 2^62, so checking the product's sign would not be enough.
    ExpectVideoMemoryError([&] { set.Initialize(true, 16000, 16001, nullptr); });
    ExpectVideoMemoryError([&] { set.Initialize(true, INT32_MAX, 1, nullptr); });
    ExpectVideoMemoryError([&] { set.Initialize(true, INT32_MIN, INT32_MIN, nullptr); });
    EXPECT_EQ(set.CountX(), 0);
    EXPECT_EQ(set.CountY(), 0);
    EXPECT_EQ(set.GetPixel(1, 1), -2);
    EXPECT_EQ(GdiLiveObjects(), live);
}

TEST(TiledSpriteLimits, CornersAtTheEndsOfTheRangeDoNotOverflow) {
    Canvas canvas(30, 30);
    kelSprites3 set;
    set.Initialize(true, 400, 200, nullptr);
    // The far corner from a corner inside the grid: x + (pX2 - pX1) beyond the 32-bit range.
    set.DrawRectangle(5, 6, INT32_MIN, INT32_MIN, RGB(1, 2, 3));
    set.DrawRectangle(370, 190, INT32_MAX, INT32_MAX, RGB(4, 5, 6));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) {
            // The far corner lies up and left of (5, 6), so the box runs backwards; column 5 and
            // row 6 are its excluded edges.
            const bool first = x < 5 && y < 6;
            const bool second = x >= 370 && y >= 190; // tile (3, 2) from (10, 10) to its edges
            const std::int32_t want = first    ? static_cast<std::int32_t>(RGB(1, 2, 3))
                                      : second ? static_cast<std::int32_t>(RGB(4, 5, 6))
                                               : -2;
            ASSERT_EQ(set.GetPixel(x, y), want) << x << "," << y;
        }
    // Tiles placed beyond the 32-bit range are beyond every bitmap: nothing is drawn.
    for (const int at : {INT32_MAX - 100, INT32_MAX, INT32_MIN, INT32_MIN + 1}) {
        // Tile offsets are added to these positions: the second column stands at at + 180, which
        // passes the 32-bit range for INT32_MAX - 100.
        set.BitBlt(canvas.hdc, nullptr, at, at);
        set.BitBlt(canvas.hdc, nullptr, 0, at);
        // Pairs the largest width with the most negative height; the next call swaps them and
        // moves the extreme position to the other axis.
        set.StretchBlt(canvas.hdc, nullptr, at, 0, INT32_MAX, INT32_MIN);
        set.StretchBlt(canvas.hdc, nullptr, 0, at, INT32_MIN, INT32_MAX);
    }
    EXPECT_EQ(set.GetPixel(INT32_MAX, INT32_MIN), -2);
}
