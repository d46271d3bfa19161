// The scenery: the layers Initialize builds, how they drift and wrap, and where their pictures
// land on the play field for a given camera.
#include "HeadlessGame.h"

#include "platform/runtime/Random.h"
#include "world/clsElements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace game;
using platform::COLORREF;
using platform::RGB;
using testing_support::HeadlessGame;
using testing_support::SceneryColours;

namespace {

constexpr COLORREF kClear = RGB(1, 2, 3);
constexpr COLORREF kSeeThrough = RGB(0, 0, 0);

class Scenery : public HeadlessGame {
protected:
    // Replaces one scenery picture: a see-through first column, the rest one colour
    // (kSeeThrough makes all of it see-through). Takes effect when the scenery is built.
    void WriteScenery(const char* name, int width, int height, COLORREF colour) {
        testing_support::WritePicture(
            (folder / "images" / name).string(), width, height,
            [colour](int x, int) { return x == 0 ? kSeeThrough : colour; });
    }

    clsElements& Elements() { return *FrmMain().mElements; }
    const SceneElement& Item(std::size_t i) { return Elements().Items().at(i); }

    // The background pass alone, onto a cleared play field, with the given camera.
    void DrawBack(double cameraX, double cameraY, bool foreground = false) {
        FrmMain().picMain.Cls(kClear);
        platform::SetBkColor(FrmMain().picMain.hDC(), RGB(255, 255, 255)); // as the play form
        gCameraX = cameraX;
        gCameraY = cameraY;
        Elements().Draw(foreground);
    }

    const std::vector<std::uint32_t>& Image() { return FrmMain().picMain.Image().colour; }
};

TEST_F(Scenery, InitializeBuildsTheLayers) {
    // Pictures of different sizes tell the elements' pictures apart; heights of 11 and 31
    // picture pixels put half the screen height on a .5 (33 and 93 big pixels).
    WriteScenery("Background_Cloud1.gif", 20, 10, SceneryColours::Cloud1);
    WriteScenery("Background_Cloud2.gif", 22, 10, SceneryColours::Cloud2);
    WriteScenery("Background_Cloud3.gif", 24, 10, SceneryColours::Cloud3);
    WriteScenery("Background_Mountain_Range.gif", 30, 11, SceneryColours::Mountains);
    WriteScenery("Background_Bridge.gif", 20, 31, SceneryColours::Bridge);
    Start();
    Frame();
    const double W = FrmMain().picMain.Width();
    ASSERT_EQ(W, 1023);

    const struct {
        const char* what;
        std::size_t first, last;
        double depthFrom, depthTo, spread, yFrom, yTo; // spread: X in play-field widths
    } clouds[] = {
        {"far", 1, 10, 0.3, 0.3 + 1.0 / 12, 1.5, -450, -150},
        {"middle", 13, 16, 0.52, 0.57, 1.5, -75, -25},
        {"near", 18, 25, 0.7, 0.8, 2.5, -325, -25},
    };
    // How much of each range the clouds of each layer use over all layouts.
    struct Seen {
        double depthLow = 1e9, depthHigh = -1e9, widthsLow = 1e9, widthsHigh = -1e9, yLow = 1e9,
               yHigh = -1e9;
    } seen[3];
    bool driftBelow = false, driftAbove = false;
    std::set<int> cloudsUsed[3]; // cloud picture numbers used by each layer
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        platform::Randomize(seed);
        Elements().Initialize();
        ASSERT_EQ(Elements().Items().size(), 26u);
        EXPECT_FALSE(Item(0).Alive);
        EXPECT_FALSE(Item(0).Picture);
        for (std::size_t i = 1; i <= 25; ++i) {
            const SceneElement& e = Item(i);
            ASSERT_TRUE(e.Picture) << i;
            EXPECT_TRUE(e.Alive && e.Kind == 0 && !e.Foreground && !e.FixedX && !e.FixedY &&
                        !e.RepeatY && e.SY == 0)
                << i;
        }

        const double drift = Item(1).SX;
        EXPECT_GE(drift, -0.4);
        EXPECT_LT(drift, 0.4);
        driftBelow = driftBelow || drift < 0;
        driftAbove = driftAbove || drift > 0;
        for (std::size_t l = 0; l < 3; ++l) {
            const auto& layer = clouds[l];
            for (std::size_t i = layer.first; i <= layer.last; ++i) {
                SCOPED_TRACE(testing::Message() << layer.what << " cloud " << i);
                const SceneElement& e = Item(i);
                EXPECT_EQ(e.SX, drift);
                EXPECT_FALSE(e.RepeatX);
                EXPECT_GE(e.Depth, layer.depthFrom);
                EXPECT_LT(e.Depth, layer.depthTo);
                const double widths = e.X * gPixelWidth * e.Depth / W;
                EXPECT_GE(widths, -layer.spread - 1e-9);
                EXPECT_LT(widths, layer.spread + 1e-9);
                EXPECT_GT(e.Y, layer.yFrom);
                EXPECT_LE(e.Y, layer.yTo);
                Seen& s = seen[l];
                s.depthLow = std::min(s.depthLow, e.Depth);
                s.depthHigh = std::max(s.depthHigh, e.Depth);
                s.widthsLow = std::min(s.widthsLow, widths);
                s.widthsHigh = std::max(s.widthsHigh, widths);
                s.yLow = std::min(s.yLow, e.Y);
                s.yHigh = std::max(s.yHigh, e.Y);
                EXPECT_EQ(e.Picture->Height(), 60);
                const int cloud = (e.Picture->Width() - 60) / 6 + 1;
                ASSERT_TRUE(cloud >= 1 && cloud <= 3) << e.Picture->Width();
                cloudsUsed[l].insert(cloud);
                if (layer.first == 1) {
                    EXPECT_EQ(e.Picture, Item(1).Picture) << "far clouds share cloud 1";
                }
            }
        }
        EXPECT_EQ(Item(1).Picture->Width(), 60);

        const struct {
            std::size_t index;
            int width, height;
            double depth, x, y;
        } layers[] = {
            {11, 90, 66, 0.4, 0, 46},  // 50 - Int(66 / 6 / 2) + 1
            {12, 60, 186, 0.5, 0, 36}, // 50 - Int(186 / 6 / 2) + 1
            {17, 90, 66, 0.6, 175, 1}, // 5 - Int(66 / 6 / 2) + 1
        };
        for (const auto& l : layers) {
            SCOPED_TRACE(l.index);
            const SceneElement& e = Item(l.index);
            EXPECT_EQ(e.Picture->Width(), l.width);
            EXPECT_EQ(e.Picture->Height(), l.height);
            EXPECT_EQ(e.Depth, l.depth);
            EXPECT_EQ(e.X, l.x);
            EXPECT_EQ(e.Y, l.y);
            EXPECT_EQ(e.SX, 0);
            EXPECT_TRUE(e.RepeatX);
        }
        EXPECT_EQ(Item(17).Picture, Item(11).Picture) << "both ranges share one picture";
    }
    EXPECT_TRUE(driftBelow && driftAbove);
    // The clouds spread over most of their ranges, not just a corner of them.
    for (std::size_t l = 0; l < 3; ++l) {
        SCOPED_TRACE(clouds[l].what);
        const auto& layer = clouds[l];
        const double depthRange = layer.depthTo - layer.depthFrom, yRange = layer.yTo - layer.yFrom;
        EXPECT_LT(seen[l].depthLow, layer.depthFrom + 0.2 * depthRange);
        EXPECT_GT(seen[l].depthHigh, layer.depthTo - 0.2 * depthRange);
        EXPECT_LT(seen[l].widthsLow, -0.8 * layer.spread);
        EXPECT_GT(seen[l].widthsHigh, 0.8 * layer.spread);
        EXPECT_LT(seen[l].yLow, layer.yFrom + 0.2 * yRange);
        EXPECT_GT(seen[l].yHigh, layer.yTo - 0.2 * yRange);
    }
    EXPECT_EQ(cloudsUsed[0], std::set<int>{1});
    EXPECT_EQ(cloudsUsed[1], (std::set<int>{1, 2, 3}));
    EXPECT_EQ(cloudsUsed[2], (std::set<int>{1, 2, 3}));
}

// The far mountains alone: a 133-pixel-wide range (399 screen pixels, half of it 199.5) whose
// see-through first column marks where each copy starts.
class RepeatingLayer : public Scenery {
protected:
    void SetUp() override {
        Scenery::SetUp();
        for (const char* name : {"Background_Cloud1.gif", "Background_Cloud2.gif",
                                 "Background_Cloud3.gif", "Background_Bridge.gif"})
            WriteScenery(name, 2, 2, kSeeThrough);
        WriteScenery("Background_Mountain_Range.gif", 133, 10, SceneryColours::Mountains);
        Start();
        Frame();
    }
};

TEST_F(RepeatingLayer, CopiesFollowTheCameraAtTheirDepthAndCoverTheWidth) {
    const struct {
        double cameraX, cameraY, stepX, stepY;
        int left, top; // where one copy of the far range starts on screen
    } cases[] = {
        {0, 0, 1, 1, 311, 533},       // centred on the field centre 510
        {100, 0, 1, 1, 271, 533},     // the camera 100 to the right, the range 40 to the left
        {777.5, 0, 1, 1, 0, 533},     // a copy starts exactly at the left edge
        {900, 0, 1, 1, -49, 533},     // starting left of the edge: copies from -448
        {-1000, 0, 1, 1, 711, 533},   // starting beyond one width: copies from -87
        {10000, 0, 1, 1, -3689, 533}, // far to the right
        {100, 0, 3, 1, 270, 533},     // snapped down to whole camera steps: 271 -> 270
        {97.5, 0, 3, 1, 270, 533},    // 272 -> 270, and -127 -> -129 for the copy before it
        {0, -230.4, 1, 1, 311, 625},  // the camera's resting height: the range lower by 92
        {0, -230.4, 1, 4, 311, 624},  // 625 -> 624
        {0, -235, 1, 4, 311, 624},    // 627 -> 624
    };
    const int width = FrmMain().picMain.Width();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera " << c.cameraX << "," << c.cameraY << " step "
                                        << c.stepX << "," << c.stepY);
        gCameraStepX = c.stepX;
        gCameraStepY = c.stepY;
        DrawBack(c.cameraX, c.cameraY);
        const int row = c.top + 30;
        int wrong = 0;
        for (int x = 0; x < width; ++x) {
            const bool edge = ((x - c.left) % 399 + 399) % 399 < 3;
            const COLORREF expected = edge ? kClear : SceneryColours::Mountains;
            if (Pixel(x, row) != expected && ++wrong <= 3)
                ADD_FAILURE() << "column " << x << " is " << std::hex << Pixel(x, row);
        }
        EXPECT_EQ(wrong, 0);
        const int column = ((c.left + 200) % 399 + 399) % 399; // inside a copy
        EXPECT_EQ(Pixel(column, c.top - 1), kClear);
        EXPECT_EQ(Pixel(column, c.top), SceneryColours::Mountains);
        EXPECT_EQ(Pixel(column, c.top + 59), SceneryColours::Mountains);
        EXPECT_EQ(Pixel(column, c.top + 60), kClear);
    }
}

TEST_F(RepeatingLayer, ForegroundPassDrawsNothing) {
    DrawBack(0, 0);
    EXPECT_EQ(Pixel(400, 560), SceneryColours::Mountains);
    DrawBack(0, 0, true);
    const auto& image = Image();
    EXPECT_EQ(std::count(image.begin(), image.end(), platform::ToPixel(kClear)),
              static_cast<std::ptrdiff_t>(image.size()));
}

TEST_F(Scenery, SingleElementIsPlacedByItsDepth) {
    // Clouds 2 and 3 differ in width, so a cloud's picture tells its colour; both are an odd
    // number of screen pixels wide, so half their width is not whole.
    WriteScenery("Background_Cloud1.gif", 20, 10, SceneryColours::Cloud1);
    WriteScenery("Background_Cloud2.gif", 21, 10, SceneryColours::Cloud2);
    WriteScenery("Background_Cloud3.gif", 23, 10, SceneryColours::Cloud3);
    for (const char* name : {"Background_Mountain_Range.gif", "Background_Bridge.gif"})
        WriteScenery(name, 2, 2, kSeeThrough);
    Start();
    Frame();
    // The last element is drawn over all others; find a layout whose last cloud is the only
    // one with its picture, so that its colour on screen is all its own.
    bool found = false;
    for (std::uint64_t seed = 1; seed <= 20000 && !found; ++seed) {
        platform::Randomize(seed);
        Elements().Initialize();
        const auto& picture = Item(25).Picture;
        found = picture != Item(1).Picture;
        for (std::size_t i = 13; i <= 24 && found; ++i)
            if (i != 17 && Item(i).Picture == picture) found = false;
    }
    ASSERT_TRUE(found);
    const SceneElement& cloud = Item(25);
    const int w = cloud.Picture->Width();
    ASSERT_TRUE(w == 63 || w == 69) << w;
    const std::uint32_t colour =
        platform::ToPixel(w == 69 ? SceneryColours::Cloud3 : SceneryColours::Cloud2);
    const double d = cloud.Depth;

    // Looking straight at the cloud, it is centred on the field centre, lowered towards the
    // horizon by 0.15 (1 - depth) of the field height; a camera step moves it depth times as far.
    const struct {
        double offsetX, offsetY;
    } cases[] = {{0, 0}, {100, 0}, {-250, 0}, {400, 0}, {0, 100}, {100, -200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "camera offset " << c.offsetX << "," << c.offsetY << " depth " << d);
        DrawBack(cloud.X * gPixelWidth + c.offsetX, cloud.Y * gPixelHeight + c.offsetY);
        const auto& image = Image();
        const int width = FrmMain().picMain.Width();
        int minX = width, maxX = -1, minY = 1 << 20, maxY = -1, count = 0;
        for (std::size_t i = 0; i < image.size(); ++i) {
            if (image[i] != colour) continue;
            const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
            ++count;
        }
        // The whole picture but its see-through first column, in one piece.
        ASSERT_EQ(count, (w - 3) * 60);
        EXPECT_EQ(maxX - minX + 1, w - 3);
        EXPECT_EQ(maxY - minY + 1, 60);

        const double left = gFieldCentreX - w / 2 /* whole pixels */ - d * c.offsetX;
        const double top = gFieldCentreY - 30 + gFieldHeight * 0.15 * (1 - d) - d * c.offsetY;
        // Placement rounds down; the tolerance only absorbs the last bit of the arithmetic.
        EXPECT_GE(minX - 3, std::floor(left - 1e-9));
        EXPECT_LE(minX - 3, std::floor(left + 1e-9));
        EXPECT_GE(minY, std::floor(top - 1e-9));
        EXPECT_LE(minY, std::floor(top + 1e-9));
    }
}

class Drift : public Scenery, public testing::WithParamInterface<double> {};

TEST_P(Drift, CloudsDriftAtTheirDepthAndWrapAround) {
    Start();
    Frame();
    // A layout with a brisk wind in the wanted direction, so that every cloud wraps within the
    // run below.
    const double wind = GetParam();
    for (std::uint64_t seed = 1; seed <= 1000; ++seed) {
        platform::Randomize(seed);
        Elements().Initialize();
        if (Item(1).SX * wind > 0.25) break;
    }
    const double drift = Item(1).SX;
    ASSERT_GT(drift * wind, 0.25);

    // One play frame moves the scenery once.
    const double before = Item(25).X;
    Frame();
    EXPECT_DOUBLE_EQ(Item(25).X, before + Item(25).Depth * drift);

    // An element without drift stays put, even beyond the wrapping bounds.
    Elements().Add(5000 * wind, 0);
    const double bound = 1000 * gPixelWidth;
    std::vector<int> wraps(26, 0);
    for (int frame = 0; frame < 200000; ++frame) {
        std::vector<double> x(26);
        for (std::size_t i = 1; i <= 25; ++i) x[i] = Item(i).X;
        Elements().Move();
        for (std::size_t i = 1; i <= 25; ++i) {
            const SceneElement& e = Item(i);
            double expected = x[i] + e.Depth * e.SX;
            if (expected > bound || expected < -bound) {
                expected = expected > bound ? -bound : bound;
                ++wraps[i];
            }
            if (e.X != expected) {
                ADD_FAILURE() << "element " << i << " frame " << frame << ": " << x[i] << " -> "
                              << e.X << ", expected " << expected;
                return;
            }
        }
        bool allWrapped = true;
        for (std::size_t i = 1; i <= 25; ++i)
            if (Item(i).SX != 0 && wraps[i] == 0) allWrapped = false;
        if (allWrapped) break;
    }
    for (std::size_t i = 1; i <= 25; ++i) {
        if (Item(i).SX != 0) {
            EXPECT_GT(wraps[i], 0) << "cloud " << i << " never wrapped";
        }
    }
    EXPECT_EQ(Item(11).X, 0);
    EXPECT_EQ(Item(12).X, 0);
    EXPECT_EQ(Item(17).X, 175);
    EXPECT_EQ(Item(26).X, 5000 * wind);
}

INSTANTIATE_TEST_SUITE_P(BothWays, Drift, testing::Values(1.0, -1.0));

TEST_F(Scenery, AddedElementHasNoPictureAndIsNotDrawn) {
    Start();
    Frame();
    DrawBack(0, -230.4);
    const std::vector<std::uint32_t> without = Image();
    const struct {
        double x, y, expectedX, expectedY;
    } cases[] = {{2.7, -3.5, 2, 6}, {-2.5, -13.5, -3, -4}};
    for (const auto& c : cases) {
        Elements().Add(c.x, c.y);
        const SceneElement& e = Elements().Items().back();
        EXPECT_TRUE(e.Alive);
        EXPECT_EQ(e.Kind, 1);
        EXPECT_EQ(e.X, c.expectedX);
        EXPECT_EQ(e.Y, c.expectedY);
        EXPECT_EQ(e.Depth, 1);
        EXPECT_EQ(e.SX, 0);
        EXPECT_EQ(e.SY, 0);
        EXPECT_FALSE(e.Picture);
        EXPECT_FALSE(e.Foreground);
    }
    EXPECT_EQ(Elements().Items().size(), 28u);
    DrawBack(0, -230.4);
    EXPECT_TRUE(Image() == without);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Scenery, NeverSolid) {
    Start();
    Frame();
    // Points inside the far range, a near cloud, on the ground line and far away.
    const SceneElement& cloud = Item(25);
    for (const auto& [x, y] :
         {std::pair{0.0, -46.0}, {175.0, -1.0}, {cloud.X, cloud.Y}, {0.0, 0.0}, {1e12, -1e12}})
        EXPECT_EQ(Elements().GetColour2(x, y), -2) << x << "," << y;
    // With no monster, the play form's probe falls through to the scenery above the ground.
    EXPECT_EQ(FrmMain().GetColour(cloud.X, cloud.Y), -2);
}

} // namespace
