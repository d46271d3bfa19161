// The play field placed in a window: the largest whole factor that fits, centred; shrunk with its
// shape kept when it does not fit once.
#include "platform/window/FieldFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string Name(int fieldWidth, int fieldHeight, int areaWidth, int areaHeight) {
    return std::to_string(fieldWidth) + "x" + std::to_string(fieldHeight) + " in " +
           std::to_string(areaWidth) + "x" + std::to_string(areaHeight);
}

TEST(FieldFit, Placements) {
    struct Case {
        int fieldWidth, fieldHeight, areaWidth, areaHeight;
        int left, top, width, height, factor;
    } cases[] = {
        {1024, 768, 1024, 768, 0, 0, 1024, 768, 1},       // fits exactly
        {1024, 768, 2560, 1600, 256, 32, 2048, 1536, 2},  // room for 2 both ways
        {1024, 768, 3840, 2160, 896, 312, 2048, 1536, 2}, // 3 across, but 2 down
        {1024, 768, 3072, 2304, 0, 0, 3072, 2304, 3},
        {1024, 768, 2047, 1535, 511, 383, 1024, 768, 1}, // one short of 2
        {1023, 768, 1920, 1080, 448, 156, 1023, 768, 1}, // an odd field
        {1023, 768, 2049, 1537, 1, 0, 2046, 1536, 2},    // odd margins round down
        {1024, 768, 800, 600, 0, 0, 800, 600, 0},        // shrunk, the same shape
        {1024, 768, 1000, 600, 100, 0, 800, 600, 0},     // shrunk to the height
        {1024, 768, 500, 700, 0, 162, 500, 375, 0},      // shrunk to the width
        {1023, 768, 511, 384, 0, 0, 511, 383, 0},        // shrunk, rounded down
    };
    for (const Case& c : cases) {
        const platform::FieldPlacement p =
            platform::FitField(c.fieldWidth, c.fieldHeight, c.areaWidth, c.areaHeight);
        const std::string what = Name(c.fieldWidth, c.fieldHeight, c.areaWidth, c.areaHeight);
        EXPECT_EQ(p.left, c.left) << what;
        EXPECT_EQ(p.top, c.top) << what;
        EXPECT_EQ(p.width, c.width) << what;
        EXPECT_EQ(p.height, c.height) << what;
        EXPECT_EQ(p.factor, c.factor) << what;
    }
}

TEST(FieldFit, ZeroSizesGiveAPlacementInsideTheArea) {
    struct Case {
        int fieldWidth, fieldHeight, areaWidth, areaHeight;
    } cases[] = {{0, 0, 1024, 768},    {1024, 768, 0, 0}, {0, 768, 1024, 768}, {1024, 0, 1024, 768},
                 {1024, 768, 1024, 0}, {0, 0, 0, 0},      {-5, 768, 1024, -3}};
    for (const Case& c : cases) {
        const platform::FieldPlacement p =
            platform::FitField(c.fieldWidth, c.fieldHeight, c.areaWidth, c.areaHeight);
        const std::string what = Name(c.fieldWidth, c.fieldHeight, c.areaWidth, c.areaHeight);
        EXPECT_GE(p.width, 1) << what;
        EXPECT_GE(p.height, 1) << what;
        EXPECT_GE(p.left, 0) << what;
        EXPECT_GE(p.top, 0) << what;
        EXPECT_LE(p.left + p.width, std::max(c.areaWidth, 1)) << what;
        EXPECT_LE(p.top + p.height, std::max(c.areaHeight, 1)) << what;
    }
}

} // namespace
