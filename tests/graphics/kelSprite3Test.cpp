/*
 * Checks the pixels kelSprite3 holds and draws, using GDI's own raster rules as the yardstick.
 * Surfaces are filled from a small GIF, written into a picture folder by the fixtures, or from a
 * plain back colour. They are then read back through GetPixel or drawn onto a Canvas whose
 * Backdrop is known for each pixel. A reading is a colour, -2 for a see-through pixel of a masked
 * surface, or -1 where a surface without mask has no pixel. The mask is derived from the image's
 * colours when that image is made or refreshed, while painting in between marks pixels opaque
 * directly, so the order of Initialize, DrawRectangle and Cls decides many expected values. Two
 * things live outside the surfaces, the raster fast path switch and the count of live GDI objects;
 * tests that touch them restore the one and compare the other.
 */
#include "graphics/kelSprite3.h"

#include "graphics/SpriteTestSupport.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace platform;
using namespace game;
using testing_support::Backdrop;
using testing_support::Canvas;
using testing_support::PictureFolder;
using testing_support::Seen;

namespace {

// One pixel of every kind the see-through rule must tell apart: pure black twice, the three
// darkest non-black colours, white and two ordinary colours.
constexpr int kCellsWidth = 4, kCellsHeight = 2;
constexpr COLORREF kCells[kCellsHeight][kCellsWidth] = {
    {RGB(0, 0, 0), RGB(1, 0, 0), RGB(0, 1, 0), RGB(0, 0, 1)},
    {RGB(255, 255, 255), RGB(12, 34, 56), RGB(200, 10, 90), RGB(0, 0, 0)}};

// Serves both as the pixel source when the GIF is written and as the expected value later, so the
// file and the checks can't drift apart. The table is indexed row first: Cell(1, 1) is
// kCells[1][1], RGB(12, 34, 56).
COLORREF Cell(int x, int y) {
    return kCells[y][x];
}

// Every pixel a surface reads, row by row.
std::vector<std::int32_t> Pixels(const kelSprite3& s) {
    // Pixel (x, y) ends up at index y * Width + x. Code that looks up single pixels in a snapshot
    // relies on this order.
    std::vector<std::int32_t> pixels;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) pixels.push_back(s.GetPixel(x, y));
    return pixels;
}

// Gives each test its own folder holding a fresh cells.gif, so a test may overwrite the picture
// without touching the others.
class SpriteSurface : public testing::Test {
protected:
    PictureFolder pictures;
    // Must stay declared after pictures: members are initialised in declaration order, and this
    // initialiser already calls Write on the folder.
    const std::string cells = pictures.Write("cells.gif", kCellsWidth, kCellsHeight, Cell);

    // Compares against Seen(colour) rather than the raw colour, because black cells of a masked
    // surface read as see-through. A surface without mask therefore fails here at both black
    // cells.
    void ExpectReadsTheCells(const kelSprite3& s) {
        // The size is checked first, since reads past the edge would give -2 and bury the real
        // cause. A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_EQ(s.Width(), kCellsWidth);
        ASSERT_EQ(s.Height(), kCellsHeight);
        for (int y = 0; y < kCellsHeight; ++y)
            for (int x = 0; x < kCellsWidth; ++x)
                EXPECT_EQ(s.GetPixel(x, y), Seen(Cell(x, y))) << x << "," << y;
    }
};

// --- The see-through rule -----------------------------------------------------------------

TEST_F(SpriteSurface, BlackIsSeeThroughAndEveryOtherColourOpaqueWhateverTransparentColorSays) {
    // The first three values are colours present in the picture: black, white, and 0x38220C, which
    // is RGB(12, 34, 56) because a COLORREF keeps red in its lowest byte. If the setting took part
    // in building the mask, the white or the ordinary cell would turn see-through.
    for (const std::int32_t transparent : {0, 0xFFFFFF, 0x38220C, -1}) {
        SCOPED_TRACE(transparent);
        kelSprite3 s;
        s.Initialize(true, -1, -1, -1, cells, transparent);
        ASSERT_NE(s.MaskHDC(), nullptr);
        EXPECT_EQ(s.TransparentColor(), transparent);
        ExpectReadsTheCells(s);
    }
}

TEST_F(SpriteSurface, WithoutMaskBlackIsAnOrdinaryColour) {
    kelSprite3 s;
    s.Initialize(false, -1, -1, -1, cells, 0);
    EXPECT_EQ(s.MaskHDC(), nullptr);
    // Compares with the bare colour instead of Seen, so the cells at (0, 0) and (3, 1) have to
    // read 0 and not -2.
    for (int y = 0; y < kCellsHeight; ++y)
        for (int x = 0; x < kCellsWidth; ++x)
            EXPECT_EQ(s.GetPixel(x, y), static_cast<std::int32_t>(Cell(x, y))) << x << "," << y;
}

TEST_F(SpriteSurface, TurningOnTheMaskMakesTheBlackPixelsSeeThrough) {
    kelSprite3 s;
    s.Initialize(false, -1, -1, -1, cells, 0);
    // The mask is asked for after the picture was loaded without one, so it has to be derived from
    // that picture's colours at this point.
    s.SetSprite(true);
    ASSERT_NE(s.MaskHDC(), nullptr);
    ExpectReadsTheCells(s);
}

TEST(SpriteGetPixel, OutsideASurfaceReadsSeeThroughOnASpriteAndInvalidWithoutMask) {
    const std::int32_t fill = RGB(5, 6, 7);
    struct Case {
        int x, y;
        bool inside;
    };
    // For a surface of 7 by 5 the last pixel is (6, 4), so 7 and 5 are the first coordinates
    // outside. Each edge is crossed on its own as well as together with another, which catches a
    // bounds test that misses one side.
    const Case cases[] = {{0, 0, true},   {6, 0, true},     {0, 4, true},   {6, 4, true},
                          {-1, 0, false}, {0, -1, false},   {7, 0, false},  {0, 5, false},
                          {7, 5, false},  {1000, 3, false}, {-9, -9, false}};
    for (const bool sprite : {true, false}) {
        kelSprite3 s;
        s.Initialize(sprite, 7, 5, fill, "", -1);
        for (const Case& c : cases) {
            // Without a mask the result is GDI's CLR_INVALID, 0xFFFFFFFF, which is -1 as a signed
            // 32-bit number. A sprite answers -2 instead, the same as for a see-through pixel, so
            // a caller can't tell the two apart by the reading.
            const std::int32_t expected = c.inside ? fill : (sprite ? -2 : -1);
            EXPECT_EQ(s.GetPixel(c.x, c.y), expected)
                << (sprite ? "sprite " : "no mask ") << c.x << "," << c.y;
        }
    }
}

// --- Loading and sizing -------------------------------------------------------------------

TEST_F(SpriteSurface, APictureKeepsItsOwnSizeWhateverSizeAndBackColourAreGiven) {
    kelSprite3 s;
    // Neither the 50 by 60 nor the red may show: the surface has to come out 4 by 2 with the
    // picture's own pixels.
    s.Initialize(true, 50, 60, RGB(255, 0, 0), cells, 0);
    EXPECT_EQ(s.Path(), cells);
    ExpectReadsTheCells(s);
}

TEST_F(SpriteSurface, ResizingASurfaceWithAPictureReloadsThePictureAtItsOwnSize) {
    // Three ways to ask for a new size, each run on a fresh surface so that one can't hide the
    // effect of another.
    const std::pair<const char*, std::function<void(kelSprite3&)>> resizes[] = {
        {"Width", [](kelSprite3& s) { s.SetWidth(50); }},
        {"Height", [](kelSprite3& s) { s.SetHeight(50); }},
        {"Size", [](kelSprite3& s) { s.Size(50, 40); }},
    };
    for (const auto& [name, resize] : resizes) {
        SCOPED_TRACE(name);
        kelSprite3 s;
        s.Initialize(true, -1, -1, -1, cells, 0);
        // Covers the whole picture with paint first. Without this, a resize that did nothing at
        // all would pass the check below.
        s.DrawRectangle(0, 0, kCellsWidth, kCellsHeight, RGB(7, 7, 7));
        resize(s);
        ExpectReadsTheCells(s);
    }
}

TEST(SpriteSize, ResizingABlankSurfaceRemakesItAtTheNewSize) {
    kelSprite3 s;
    s.Initialize(true, 4, 4, RGB(3, 3, 3), "", -1);
    s.Size(7, 5);
    EXPECT_EQ(s.Width(), 7);
    EXPECT_EQ(s.Height(), 5);
    // (6, 4) is the last pixel of the new size and lay outside the old 4 by 4, so reading the back
    // colour there shows that the added area was filled too.
    EXPECT_EQ(s.GetPixel(6, 4), static_cast<std::int32_t>(RGB(3, 3, 3)));
    EXPECT_EQ(s.GetPixel(7, 4), -2);
}

// --- Painting, clearing and refreshing ----------------------------------------------------

TEST(SpriteDrawRectangle, FillsFromTheLeftAndTopEdgeUpToButNotIncludingTheRightAndBottom) {
    for (const bool sprite : {true, false}) {
        SCOPED_TRACE(sprite);
        kelSprite3 s;
        s.Initialize(sprite, 8, 6, RGB(1, 1, 1), "", -1);
        s.DrawRectangle(2, 1, 5, 4, RGB(90, 80, 70));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                // The rectangle from (2, 1) to (5, 4) covers columns 2 to 4 and rows 1 to 3, nine
                // pixels. Column 5 and row 4 must keep the fill.
                const bool inside = x >= 2 && x < 5 && y >= 1 && y < 4;
                EXPECT_EQ(s.GetPixel(x, y),
                          static_cast<std::int32_t>(inside ? RGB(90, 80, 70) : RGB(1, 1, 1)))
                    << x << "," << y;
            }
    }
}

// A painted rectangle is opaque whatever its colour, until the mask is derived again from the
// image: then a black one turns see-through and a coloured one stays.
TEST(SpriteDrawRectangle, PaintIsOpaqueUntilTheNextRefreshDerivesTheMaskFromTheColours) {
    struct Case {
        std::int32_t colour;
        std::int32_t afterCls;
    };
    // Black is the one colour that changes after Cls. 0x010000 is RGB(0, 0, 1), as near to black
    // as blue can get, and shows that the rule asks for exactly zero and not merely for a dark
    // colour.
    for (const Case c : {Case{0, -2}, Case{0x010000, 0x010000}, Case{0x6699CC, 0x6699CC}}) {
        SCOPED_TRACE(c.colour);
        kelSprite3 s;
        s.Initialize(true, 6, 5, -1, "", -1); // not painted: a new image is black, see-through
        s.DrawRectangle(1, 1, 4, 3, c.colour);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
                EXPECT_EQ(s.GetPixel(x, y), inside ? c.colour : -2) << x << "," << y;
            }
        // With a back colour of -1 nothing is repainted here, so the image survives and only the
        // mask is worked out anew. The pixels read next are the first and last of the rectangle,
        // then the one just right of it.
        s.Cls();
        EXPECT_EQ(s.GetPixel(1, 1), c.afterCls);
        EXPECT_EQ(s.GetPixel(3, 2), c.afterCls);
        EXPECT_EQ(s.GetPixel(4, 2), -2);
    }
}

TEST(SpriteCls, ABlankSpriteIsClearedToItsBackColourOrKeptWhenThatIsNegative) {
    const std::int32_t paint = RGB(200, 100, 50);
    struct Case {
        std::int32_t backColour;
        std::int32_t paintedAfter; // a pixel that was painted, after Cls
        std::int32_t blankAfter;   // a pixel that was never painted, after Cls
    };
    // A back colour of -1 leaves the paint alone, while 0 is a real colour: the surface is filled
    // with black, which the mask then makes see-through. That is why -1 and 0 give the same blank
    // pixel but treat the paint differently.
    const Case cases[] = {
        {-1, paint, -2},
        {0, -2, -2},
        {RGB(20, 30, 40), RGB(20, 30, 40), RGB(20, 30, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.backColour);
        kelSprite3 s;
        s.Initialize(true, 6, 5, c.backColour, "", -1);
        EXPECT_EQ(s.GetPixel(0, 0), c.blankAfter); // the new surface looks as Cls leaves it
        s.DrawRectangle(1, 1, 4, 3, paint);
        s.Cls();
        EXPECT_EQ(s.GetPixel(2, 2), c.paintedAfter);
        EXPECT_EQ(s.GetPixel(5, 4), c.blankAfter);
    }
}

TEST_F(SpriteSurface, ClsOnAPictureReloadsItFromTheFile) {
    kelSprite3 s;
    s.Initialize(true, -1, -1, -1, cells, 0);
    // Paint over every cell, so that the following check can pass only if Cls brings the picture
    // back.
    s.DrawRectangle(0, 0, kCellsWidth, kCellsHeight, RGB(7, 7, 7));
    s.Cls();
    ExpectReadsTheCells(s);

    // The file is read again, not a copy kept from the first load.
    pictures.Write("cells.gif", 3, 3, [](int x, int) { return x == 1 ? RGB(9, 9, 9) : 0u; });
    // The file under the same path is now 3 by 3 with one coloured column. Because Cls takes the
    // size from the file again, Width and Height can change across a call that merely looks like
    // clearing.
    s.Cls();
    EXPECT_EQ(s.Width(), 3);
    EXPECT_EQ(s.Height(), 3);
    EXPECT_EQ(s.GetPixel(0, 2), -2);
    EXPECT_EQ(s.GetPixel(1, 2), static_cast<std::int32_t>(RGB(9, 9, 9)));
}

// A blank surface keeps its image on a Refresh that does not terminate; a surface with a picture
// always goes back to the picture.
TEST_F(SpriteSurface, RefreshKeepsPaintOnlyOnABlankSurfaceThatIsNotTerminated) {
    // The four combinations of picture and terminate; paintKept is true for just one of them.
    struct Case {
        bool picture;
        bool terminate;
        bool paintKept;
    };
    const Case cases[] = {
        {false, false, true},
        {false, true, false},
        {true, false, false},
        {true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "picture " << c.picture << " terminate " << c.terminate);
        kelSprite3 s;
        if (c.picture)
            s.Initialize(true, -1, -1, -1, cells, 0);
        else
            s.Initialize(true, kCellsWidth, kCellsHeight, -1, "", -1);
        // Taken before painting, as the state a discarded paint must fall back to: the picture's
        // cells, or see-through everywhere on the blank surface, whose new image is black.
        const std::vector<std::int32_t> before = Pixels(s);
        // The blank surface was given the picture's size, so this one rectangle covers either kind
        // completely. The paint isn't black, so a mask derived again would still leave it opaque
        // and the reading unchanged.
        s.DrawRectangle(0, 0, kCellsWidth, kCellsHeight, RGB(7, 7, 7));
        s.Refresh(c.terminate);
        const std::vector<std::int32_t> painted(before.size(), RGB(7, 7, 7));
        EXPECT_EQ(Pixels(s), c.paintKept ? painted : before);
    }
}

// --- Errors -------------------------------------------------------------------------------

TEST(SpriteErrors, AMaskCannotBeTakenAway) {
    kelSprite3 s;
    s.Initialize(true, 4, 3, RGB(1, 2, 3), "", -1);
    // Paints a corner in another colour, so that the repaint done before the refusal can be seen:
    // (1, 1) lies inside it and has to read the back colour afterwards.
    s.DrawRectangle(0, 0, 2, 2, RGB(7, 7, 7));
    try {
        s.SetSprite(false);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), 0x80040001u);
        EXPECT_EQ(e.Text(), "Can't reverse the sprite process!");
    }
    // The image was repainted before the refusal; the mask is still there.
    EXPECT_FALSE(s.Sprite());
    EXPECT_NE(s.MaskHDC(), nullptr);
    EXPECT_EQ(s.GetPixel(1, 1), static_cast<std::int32_t>(RGB(1, 2, 3)));
}

TEST(SpriteErrors, ASurfaceWithANegativeSizeCannotBeMadeAndSaysWhy) {
    // Compared in full, so any change to the wording of the message fails the test.
    const std::string text =
        "I'm sorry, your Video card does not have enough RAM to create the Monster. My "
        "inefficient code is the problem, NOT your videocard. If you lowered your desktop screen "
        "resolution (800 x 600 or less), and lowered your color quality (16-bit or less), the "
        "game might work.";
    struct Case {
        bool sprite;
        int width, height;
    };
    // Covers a surface with and without mask, and a good width beside a bad height, so that
    // checking the width alone would not be enough.
    for (const Case c : {Case{true, -1, -1}, Case{false, -1, -1}, Case{true, 10, -3}}) {
        SCOPED_TRACE(testing::Message() << c.sprite << " " << c.width << "x" << c.height);
        kelSprite3 s;
        try {
            s.Initialize(c.sprite, c.width, c.height, 0, "", -1);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), 0x80040002u);
            EXPECT_EQ(e.Text(), text);
        }
        // A failed Initialize must not leave a mask context behind, because callers take a
        // non-null MaskHDC as the sign that a mask exists.
        EXPECT_EQ(s.MaskHDC(), nullptr);
    }
}

TEST(SpriteErrors, AMissingPictureFailsWithTheLoadersError) {
    kelSprite3 s;
    try {
        // A picture that can't be read reports the platform's error number, not the 0x80040002
        // used for a surface that can't be made.
        s.Initialize(true, -1, -1, -1, "/nonexistent/folder/none.gif", 0);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), kPlatformError);
    }
    EXPECT_EQ(s.MaskHDC(), nullptr);
}

// --- Drawing onto other contexts ----------------------------------------------------------

// The masked draw has a fast path for the play field's colours and a general one; both must
// give GDI's pixels.
struct BlitCase {
    bool fastPaths;
    COLORREF background, text; // the destination context's colours
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BlitCase. It makes a failing case print its settings in words.
void PrintTo(const BlitCase& c, std::ostream* os) {
    *os << (c.fastPaths ? "fast paths" : "general path") << ", background " << c.background
        << ", text " << c.text;
}

// Runs each drawing test once per BlitCase, with the raster code switched to the path the case
// names.
class SpriteBitBlt : public testing::TestWithParam<BlitCase> {
protected:
    void SetUp() override { SetRasterFastPaths(GetParam().fastPaths); }
    // The switch is not tied to any surface, so it would stay off for the tests that follow.
    // GoogleTest calls TearDown even when an ASSERT ended the test early.
    void TearDown() override { SetRasterFastPaths(true); }

    PictureFolder pictures;
    const std::string cells = pictures.Write("cells.gif", kCellsWidth, kCellsHeight, Cell);
};

// GDI's rule for the mask blit onto colour: see-through bits become the background colour and
// opaque bits the text colour, ANDed into the destination; then the image is ORed in.
TEST_P(SpriteBitBlt, SeeThroughPixelsKeepTheDestinationAndOpaqueOnesShowTheirColour) {
    const BlitCase& p = GetParam();
    kelSprite3 s;
    s.Initialize(true, -1, -1, -1, cells, 0);
    struct Place {
        int left, top;
    };
    // On the 12 by 8 canvas the first place fits whole. At (-2, -1) only cells (2, 1) and (3, 1)
    // remain visible, landing on (0, 0) and (1, 0); at (10, 7) only cells (0, 0) and (1, 0) do.
    // This tests clipping on all four sides.
    for (const Place at : {Place{3, 2}, Place{-2, -1}, Place{10, 7}, Place{0, 0}}) {
        SCOPED_TRACE(testing::Message() << "at " << at.left << "," << at.top);
        Canvas canvas(12, 8);
        // Both colours belong to the destination context, since GDI takes them from there when it
        // expands a one-bit mask to colour.
        SetBkColor(canvas.hdc, p.background);
        SetTextColor(canvas.hdc, p.text);
        s.BitBlt(canvas.hdc, nullptr, at.left, at.top);
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x) {
                // Maps the canvas pixel back to its cell. Pixels whose cell falls outside the
                // picture must keep the plain backdrop, whatever colours the context has. With
                // white and black the formula below gives ordinary transparency; a cyan background
                // strips the red under see-through cells, and a red text colour lets the
                // backdrop's red mix into opaque ones.
                const int sx = x - at.left, sy = y - at.top;
                COLORREF expected = Backdrop(x, y);
                if (sx >= 0 && sx < kCellsWidth && sy >= 0 && sy < kCellsHeight)
                    expected = Cell(sx, sy) == 0 ? Backdrop(x, y) & p.background
                                                 : (Backdrop(x, y) & p.text) | Cell(sx, sy);
                ASSERT_EQ(canvas.At(x, y), expected) << x << "," << y;
            }
    }
}

// The monster paints its body between frames; the next draw must show the new paint.
TEST_P(SpriteBitBlt, ADrawAfterPaintingShowsThePaint) {
    const BlitCase& p = GetParam();
    kelSprite3 s;
    s.Initialize(true, -1, -1, -1, cells, 0);
    // This draw is not checked itself. It gives the surface a chance to keep something from
    // drawing, which the second draw would then wrongly show.
    Canvas first(8, 4);
    s.BitBlt(first.hdc, nullptr, 1, 1);
    s.DrawRectangle(0, 0, 1, 1, RGB(9, 9, 9)); // over a see-through pixel
    s.DrawRectangle(1, 1, 2, 2, RGB(0, 0, 0)); // an opaque black over a colour
    Canvas second(8, 4);
    SetBkColor(second.hdc, p.background);
    SetTextColor(second.hdc, p.text);
    s.BitBlt(second.hdc, nullptr, 1, 1);
    // The surface sits at (1, 1), so its pixel (0, 0) lands on (1, 1) and its pixel (1, 1) on (2,
    // 2).
    EXPECT_EQ(second.At(1, 1), (Backdrop(1, 1) & p.text) | RGB(9, 9, 9));
    // Opaque black adds no colour but still applies the text colour: black text leaves 0, red text
    // leaves the backdrop's red. Had the pixel turned see-through, the background colour would
    // apply instead.
    EXPECT_EQ(second.At(2, 2), Backdrop(2, 2) & p.text);
}

// Each of the three colour pairs appears twice, once per path, so both paths are held to the same
// expected pixels. A new pair should be added in both forms.
INSTANTIATE_TEST_SUITE_P(Colours, SpriteBitBlt,
                         testing::Values(BlitCase{true, RGB(255, 255, 255), RGB(0, 0, 0)},
                                         BlitCase{false, RGB(255, 255, 255), RGB(0, 0, 0)},
                                         BlitCase{true, RGB(0, 255, 255), RGB(0, 0, 0)},
                                         BlitCase{false, RGB(0, 255, 255), RGB(0, 0, 0)},
                                         BlitCase{true, RGB(255, 255, 255), RGB(255, 0, 0)},
                                         BlitCase{false, RGB(255, 255, 255), RGB(255, 0, 0)}));

// Drawing into another sprite surface through its mask makes that surface opaque wherever the
// drawn one is; elsewhere its own see-through and opaque pixels stay as they were.
TEST_F(SpriteSurface, DrawingIntoAnotherSpriteMakesItOpaqueWhereTheDrawnSurfaceIs) {
    const std::int32_t own = RGB(50, 60, 70);
    const int left = 2, top = 1;
    for (const bool sourceHasMask : {true, false}) {
        SCOPED_TRACE(sourceHasMask);
        kelSprite3 source;
        source.Initialize(sourceHasMask, -1, -1, -1, cells, 0);
        kelSprite3 target;
        target.Initialize(true, 8, 4, 0, "", -1);
        // Opaque pixels of the target under the source's black cells, and one beside it.
        target.DrawRectangle(left + 0, top + 0, left + 1, top + 1, own);
        // The black cells (0, 0) and (3, 1) land on target pixels (2, 1) and (5, 2). The third
        // rectangle, at (7, 0), lies clear of the drawn area.
        target.DrawRectangle(left + 3, top + 1, left + 4, top + 2, own);
        target.DrawRectangle(7, 0, 8, 1, own);
        const std::vector<std::int32_t> before = Pixels(target);

        // Passing the mask context as well as the main one is what updates the target's opacity;
        // the canvas tests pass null there because a canvas has no mask.
        source.BitBlt(target.MainHDC(), target.MaskHDC(), left, top);

        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) {
                const int sx = x - left, sy = y - top;
                // 8 is the target's width, matching the order in which Pixels collects: (5, 2) is
                // entry 21. Black cells of a masked source keep this value, be it the target's own
                // paint or see-through.
                std::int32_t expected = before[static_cast<std::size_t>(y * 8 + x)];
                if (sx >= 0 && sx < kCellsWidth && sy >= 0 && sy < kCellsHeight) {
                    const COLORREF cell = Cell(sx, sy);
                    if (cell != 0)
                        expected = static_cast<std::int32_t>(cell);
                    else if (!sourceHasMask)
                        expected = 0; // a surface without mask is opaque black there
                }
                EXPECT_EQ(target.GetPixel(x, y), expected) << x << "," << y;
            }
    }
}

TEST_F(SpriteSurface, StretchingTwiceMakesEveryPixelABlockOfTwoByTwo) {
    kelSprite3 s;
    s.Initialize(true, -1, -1, -1, cells, 0);
    Canvas canvas(12, 8);
    // The picture grows to 8 by 4 and covers columns 1 to 8 and rows 2 to 5, leaving a border of
    // backdrop on every side. The canvas keeps its context's colours as they come, so plain
    // transparency is expected.
    s.StretchBlt(canvas.hdc, nullptr, 1, 2, 2 * kCellsWidth, 2 * kCellsHeight);
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            // Division truncates toward zero, so column 0 gives (0 - 1) / 2 = 0 and would pass for
            // the first cell. The tests x >= 1 and y >= 2 below rule that out, and they also keep
            // Cell from being called with an index outside its table.
            const int sx = (x - 1) / 2, sy = (y - 2) / 2;
            const bool inside = x >= 1 && y >= 2 && sx < kCellsWidth && sy < kCellsHeight;
            const COLORREF expected = inside && Cell(sx, sy) != 0 ? Cell(sx, sy) : Backdrop(x, y);
            ASSERT_EQ(canvas.At(x, y), expected) << x << "," << y;
        }
}

// --- Owner slots --------------------------------------------------------------------------

TEST(SpriteSlots, WholeNumberSlotsRoundHalvesToEven) {
    using Setter = void (kelSprite3::*)(double);
    using Getter = double (kelSprite3::*)() const;
    const std::pair<Setter, Getter> slots[] = {
        {&kelSprite3::SetXB, &kelSprite3::XB}, {&kelSprite3::SetXS, &kelSprite3::XS},
        {&kelSprite3::SetYB, &kelSprite3::YB}, {&kelSprite3::SetYS, &kelSprite3::YS},
        {&kelSprite3::Setz, &kelSprite3::z},   {&kelSprite3::SetZB, &kelSprite3::ZB},
        {&kelSprite3::SetZS, &kelSprite3::ZS},
    };
    struct Case {
        double written, read;
    };
    // Halves go to the even neighbour: 2.5 reads 2 but 3.5 reads 4, and likewise below zero. The
    // values 2.49 and 2.51 show that anything off the exact half goes to the nearest whole number.
    const Case cases[] = {{2.5, 2},   {3.5, 4},  {0.5, 0},  {-2.5, -2},
                          {-3.5, -4}, {2.49, 2}, {2.51, 3}, {-7.0, -7}};
    kelSprite3 s;
    for (std::size_t i = 0; i < std::size(slots); ++i)
        for (const Case& c : cases) {
            (s.*slots[i].first)(c.written);
            // The slot is named by its place in the table, because a pointer to member has no
            // readable form to print.
            EXPECT_EQ((s.*slots[i].second)(), c.read) << "slot " << i << " wrote " << c.written;
        }
    s.X = 2.5;
    s.Y = -3.25;
    EXPECT_EQ(s.X, 2.5);
    EXPECT_EQ(s.Y, -3.25);
}

TEST(SpriteFrames, FrameSizeIsTheSizeDividedByTheFrameCountTruncated) {
    struct Case {
        int width, height, numberX, numberY, widthOne, heightOne;
    };
    // The fraction is dropped, not rounded: 130 / 4 is 32.5 and gives 32, 61 / 2 is 30.5 and gives
    // 30. With more frames than pixels, 3 / 4, the frame size is 0.
    const Case cases[] = {
        {130, 61, 4, 2, 32, 30},
        {3, 3, 4, 4, 0, 0},
        {180, 90, 1, 3, 180, 30},
    };
    for (const Case& c : cases) {
        kelSprite3 s;
        s.Initialize(true, c.width, c.height, 0, "", -1);
        s.NumberX = c.numberX;
        s.NumberY = c.numberY;
        EXPECT_EQ(s.WidthOne(), c.widthOne) << c.width << "/" << c.numberX;
        EXPECT_EQ(s.HeightOne(), c.heightOne) << c.height << "/" << c.numberY;
    }
}

TEST(SpriteFrames, AFrameCountOf0GivesFramesOfNoSize) {
    kelSprite3 s;
    s.Initialize(true, 130, 61, 0, "", -1);
    // A count of 0 has to be caught before dividing, since an integer division by zero is
    // undefined in C++.
    EXPECT_EQ(s.WidthOne(), 0); // NumberX and NumberY start at 0
    EXPECT_EQ(s.HeightOne(), 0);
    // A negative count is divided like any other, and truncation goes toward zero: 130 / -4 is
    // -32.5 and gives -32, not -33.
    s.NumberX = -4;
    s.NumberY = 0;
    EXPECT_EQ(s.WidthOne(), -32);
    EXPECT_EQ(s.HeightOne(), 0);
    // The one quotient that does not fit 32 bits is held at the largest number.
    EXPECT_THROW(s.Size(INT32_MIN, INT32_MIN), RuntimeError);
    // The refused Size has still stored both dimensions as INT32_MIN. Divided by -1 that would be
    // 2147483648, one more than 32 signed bits can hold, so INT32_MAX is returned; divided by 1 it
    // fits and stays as it is.
    s.NumberX = -1;
    s.NumberY = 1;
    EXPECT_EQ(s.WidthOne(), INT32_MAX);
    EXPECT_EQ(s.HeightOne(), INT32_MIN);
}

// --- GDI objects --------------------------------------------------------------------------

// A surface owns two contexts and two bitmaps; pens and brushes live only inside a call.
// Whatever happens to it, nothing is left once it is gone, errors included.
TEST_F(SpriteSurface, NothingOutlivesTheSurface) {
    // Created before any count is taken, so its own GDI objects are part of both numbers compared
    // and cancel out.
    Canvas canvas(6, 6);
    // Each entry is one course of life for a surface, run on a new one. Steps that replace images,
    // such as Cls, a resize or a second Initialize, matter most, because the objects they replace
    // must be released as well.
    const std::pair<const char*, std::function<void(kelSprite3&)>> lives[] = {
        {"created only", [](kelSprite3&) {}},
        {"blank sprite, painted and drawn",
         [&](kelSprite3& s) {
             s.Initialize(true, 5, 4, 0, "", -1);
             s.DrawRectangle(1, 1, 3, 3, RGB(1, 2, 3));
             s.BitBlt(canvas.hdc, nullptr, 0, 0);
             s.StretchBlt(canvas.hdc, nullptr, 0, 0, 6, 6);
         }},
        {"picture, cleared and resized",
         [&](kelSprite3& s) {
             s.Initialize(true, -1, -1, -1, cells, 0);
             s.Cls();
             s.SetWidth(9);
         }},
        {"without mask, then with",
         [&](kelSprite3& s) {
             s.Initialize(false, 4, 4, RGB(8, 8, 8), "", -1);
             s.SetSprite(true);
         }},
        {"terminated and made again",
         [&](kelSprite3& s) {
             s.Initialize(true, -1, -1, -1, cells, 0);
             s.Terminate();
             s.Terminate();
             s.Initialize(true, 3, 3, RGB(4, 4, 4), "", -1);
         }},
        {"drawn into another sprite",
         [&](kelSprite3& s) {
             s.Initialize(true, 4, 4, 0, "", -1);
             // Local to the lambda, so the source is destroyed before the surface it was drawn
             // into.
             kelSprite3 source;
             source.Initialize(true, -1, -1, -1, cells, 0);
             source.BitBlt(s.MainHDC(), s.MaskHDC(), 0, 0);
         }},
        {"refused a negative size",
         [](kelSprite3& s) { EXPECT_THROW(s.Initialize(true, -1, -1, 0, "", -1), RuntimeError); }},
        {"refused to lose its mask",
         [](kelSprite3& s) {
             s.Initialize(true, 4, 4, RGB(1, 1, 1), "", -1);
             EXPECT_THROW(s.SetSprite(false), RuntimeError);
         }},
        {"given a missing picture",
         [](kelSprite3& s) {
             EXPECT_THROW(s.Initialize(true, -1, -1, -1, "/nonexistent/none.gif", 0), RuntimeError);
         }},
    };
    for (const auto& [name, life] : lives) {
        SCOPED_TRACE(name);
        // Counted anew for each life, so a leak is reported under the name of the life that caused
        // it and not again for those after it.
        const int live = GdiLiveObjects();
        {
            // The inner block ends the surface's life before the second count; without it the
            // surface's own objects would still be alive and counted.
            kelSprite3 s;
            life(s);
        }
        EXPECT_EQ(GdiLiveObjects(), live);
    }
}

TEST_F(SpriteSurface, TerminateFreesTheImagesButKeepsTheMainContext) {
    kelSprite3 s;
    // Counted after construction, so the main context, which exists before Initialize is called,
    // is already included.
    const int created = GdiLiveObjects();
    const HDC main = s.MainHDC();
    ASSERT_NE(main, nullptr);
    s.Initialize(true, -1, -1, -1, cells, 0);
    EXPECT_GT(GdiLiveObjects(), created);
    s.Terminate();
    EXPECT_EQ(GdiLiveObjects(), created);
    // The very same handle must remain, so code that holds MainHDC can go on using it across
    // Terminate, whereas a mask handle has to be fetched again.
    EXPECT_EQ(s.MainHDC(), main);
    EXPECT_EQ(s.MaskHDC(), nullptr);
}

} // namespace
