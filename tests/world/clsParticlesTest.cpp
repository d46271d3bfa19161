// The particle pool: which slot an Add takes, how particles fall and die, and where they land
// on the play field.
#include "HeadlessGame.h"

#include "platform/runtime/Random.h"
#include "world/clsParticles.h"

#include <gtest/gtest.h>

#include <map>

using namespace game;
using platform::COLORREF;
using platform::RGB;
using testing_support::HeadlessGame;

namespace {

constexpr COLORREF kClear = RGB(1, 2, 3);
constexpr std::int32_t kRed = static_cast<std::int32_t>(RGB(250, 20, 20));
constexpr std::int32_t kBlue = static_cast<std::int32_t>(RGB(20, 20, 250));

class Particles : public HeadlessGame {
protected:
    clsParticles pool;

    void SetUp() override {
        HeadlessGame::SetUp();
        Start(); // the game's gravity and big-pixel size
        pool.Initialize();
    }

    // Fills every slot with a particle whose X is its slot number.
    void Fill() {
        for (int i = 1; i <= clsParticles::kCount; ++i) pool.Add(i, 0, 0, 0, 1, kRed);
    }
};

TEST_F(Particles, FillsSlotsInOrderThenWrapsPastLiveOnes) {
    platform::Randomize(7);
    EXPECT_EQ(pool.Cursor(), 0);
    for (int i = 1; i <= clsParticles::kCount; ++i) EXPECT_FALSE(pool.Slot(i).alive) << i;
    // Dead slots are never skipped, whatever the random draw.
    for (int i = 1; i <= clsParticles::kCount; ++i) {
        pool.Add(i, 0, 0, 0, 1, kRed);
        ASSERT_EQ(pool.Cursor(), i);
        ASSERT_TRUE(pool.Slot(i).alive);
        ASSERT_EQ(pool.Slot(i).X, i);
    }
    // The 401st starts again at the front: slot 1 or, after a few skips, just beyond it.
    pool.Add(-1, 2, 3, 4, 5, kBlue);
    const std::int32_t written = pool.Cursor();
    ASSERT_GE(written, 1);
    ASSERT_LE(written, 10);
    const clsParticles::Particle& p = pool.Slot(written);
    EXPECT_TRUE(p.alive);
    EXPECT_EQ(p.X, -1);
    EXPECT_EQ(p.Y, 2);
    EXPECT_EQ(p.SX, 3);
    EXPECT_EQ(p.SY, 4);
    EXPECT_EQ(p.Size, 5);
    EXPECT_EQ(p.Color, kBlue);
    for (int i = 1; i < written; ++i) EXPECT_EQ(pool.Slot(i).X, i) << "skipped slot " << i;
    for (int i = written + 1; i <= clsParticles::kCount; ++i) EXPECT_EQ(pool.Slot(i).X, i);

    // Over many runs the 401st lands on slot 1 itself three times in four.
    int onFirst = 0;
    constexpr int kRuns = 400;
    for (int run = 0; run < kRuns; ++run) {
        pool.Initialize();
        Fill();
        pool.Add(0, 0, 0, 0, 1, kBlue);
        if (pool.Cursor() == 1) ++onFirst;
    }
    EXPECT_NEAR(onFirst / double(kRuns), 0.75, 0.08);
}

TEST_F(Particles, LiveSlotIsSkippedOneTimeInFour) {
    platform::Randomize(11);
    Fill();
    // With every slot alive, each Add moves the cursor one slot plus a run of skips whose
    // length is geometric: none three times in four, one in 3/16, two or more in 1/16.
    std::map<int, int> steps;
    constexpr int kAdds = 20000;
    for (int n = 0; n < kAdds; ++n) {
        const std::int32_t before = pool.Cursor();
        pool.Add(0, 0, 0, 0, 1, kBlue);
        const int step = (pool.Cursor() - before + clsParticles::kCount) % clsParticles::kCount;
        ++steps[step >= 3 ? 3 : step];
    }
    EXPECT_EQ(steps[0], 0); // never the same slot twice in a row
    EXPECT_NEAR(steps[1] / double(kAdds), 0.75, 0.02);
    EXPECT_NEAR(steps[2] / double(kAdds), 0.1875, 0.015);
    EXPECT_NEAR(steps[3] / double(kAdds), 0.0625, 0.01);
}

TEST_F(Particles, GravityAndSpeeds) {
    // After n frames: X = X0 + n SX, SY = SY0 + 0.02 n, Y = Y0 + n SY0 + 0.01 n (n + 1).
    const struct {
        double x, y, sx, sy;
        int frames;
        double endX, endY, endSY;
    } cases[] = {
        {0, 0, 0, 0, 10, 0, 1.1, 0.2},
        {5, -3, 0.5, -1, 50, 30, -27.5, 0},
        {2, 1, -0.25, 2, 4, 1, 9.2, 2.08},
        {0, 300, 0, -0.02, 1, 0, 300, 0}, // exactly 300 is not below the limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        pool.Initialize();
        pool.Add(c.x, c.y, c.sx, c.sy, 1, kRed);
        for (int n = 0; n < c.frames; ++n) pool.Move();
        const clsParticles::Particle& p = pool.Slot(1);
        EXPECT_TRUE(p.alive);
        EXPECT_NEAR(p.X, c.endX, 1e-9);
        EXPECT_NEAR(p.Y, c.endY, 1e-9);
        EXPECT_NEAR(p.SY, c.endSY, 1e-9);
        EXPECT_NEAR(p.SX, c.sx, 1e-12);
    }
}

TEST_F(Particles, DiesInTheFrameItFallsBelow300) {
    pool.Add(0, 0, 0, 0, 1, kRed);
    for (int n = 1; n <= 172; ++n) {
        pool.Move();
        ASSERT_TRUE(pool.Slot(1).alive) << "frame " << n;
    }
    EXPECT_NEAR(pool.Slot(1).Y, 297.56, 1e-9);
    pool.Move();
    EXPECT_FALSE(pool.Slot(1).alive);

    // Resting at exactly 300 it lives on; the next frame takes it over.
    pool.Initialize();
    pool.Add(0, 300, 0, -0.02, 1, kRed);
    pool.Move();
    EXPECT_TRUE(pool.Slot(1).alive);
    pool.Move();
    EXPECT_FALSE(pool.Slot(1).alive);
}

class ParticleDrawing : public HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        Start();
        Frame(); // builds the play form
    }

    clsParticles& Pool() { return *FrmMain().mParticles; }

    void DrawOnly(double viewX, double viewY) {
        FrmMain().picMain.Cls(kClear);
        gViewX = viewX;
        gViewY = viewY;
        Pool().Draw();
    }
};

TEST_F(ParticleDrawing, SquareCoversWholeScreenPixelsRoundedHalvesToEven) {
    const struct {
        double x, y, size, viewX, viewY;
        int left, right, top, bottom; // filled pixels, both ends included
    } cases[] = {
        // 31.2 -> 31 up to 34.2 -> 34 (exclusive).
        {10.4, 0.75, 1, 0, 300, 31, 33, 304, 309},
        // 34.5 -> 34 and 13.5 + 300 -> 314: halves go to the even neighbour.
        {11.5, 2.25, 1, 0, 300, 34, 36, 314, 319},
        // Larger squares are centred on the whole part of half their size.
        {20, 10, 2, 0, 300, 57, 62, 354, 365},
        {20, 10, 3, 0, 300, 57, 65, 354, 371},
        // The view offset moves world 0 on screen.
        {-5.2, -20, 1, 510, 600, 494, 496, 480, 485},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " size " << c.size);
        Pool().Initialize();
        Pool().Add(c.x, c.y, 0, 0, c.size, kRed);
        DrawOnly(c.viewX, c.viewY);
        const int midX = (c.left + c.right) / 2, midY = (c.top + c.bottom) / 2;
        EXPECT_EQ(Pixel(c.left - 1, midY), kClear);
        EXPECT_EQ(Pixel(c.left, midY), COLORREF(kRed));
        EXPECT_EQ(Pixel(c.right, midY), COLORREF(kRed));
        EXPECT_EQ(Pixel(c.right + 1, midY), kClear);
        EXPECT_EQ(Pixel(midX, c.top - 1), kClear);
        EXPECT_EQ(Pixel(midX, c.top), COLORREF(kRed));
        EXPECT_EQ(Pixel(midX, c.bottom), COLORREF(kRed));
        EXPECT_EQ(Pixel(midX, c.bottom + 1), kClear);
    }
}

TEST_F(ParticleDrawing, LaterSlotPaintsOverEarlierAndDeadOnesVanish) {
    Pool().Initialize();
    Pool().Add(10, 50, 0, 0, 1, kRed);    // slot 1: x 30..32
    Pool().Add(10.4, 50, 0, 0, 1, kBlue); // slot 2: x 31..33
    DrawOnly(0, 0);
    EXPECT_EQ(Pixel(30, 302), COLORREF(kRed));
    EXPECT_EQ(Pixel(31, 302), COLORREF(kBlue));
    EXPECT_EQ(Pixel(33, 302), COLORREF(kBlue));

    // One frame later the first lies at 50.02, the second was already past 300 and is gone.
    Pool().Initialize();
    Pool().Add(10, 50, 0, 0, 1, kRed);
    Pool().Add(10, 299.99, 0, 0, 1, kBlue);
    DrawOnly(0, -1500);
    EXPECT_EQ(Pixel(31, 300), COLORREF(kBlue));
    Pool().Move();
    DrawOnly(0, -1500);
    EXPECT_EQ(Pixel(31, 300), kClear);
    DrawOnly(0, 0);
    EXPECT_EQ(Pixel(31, 300), COLORREF(kRed));
}

} // namespace
