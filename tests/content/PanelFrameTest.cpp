// The message pictures are shown in a panel of a fixed size, framed by their own rounded border.
// Text that runs too low or too far paints over that frame; the frame is drawn symmetric, so
// any pixel outside the inner area that differs from its mirror images is something drawn past it.
#include "TestPaths.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/pictures/PictureLoader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr int kWidth = 600, kHeight = 175;
// The inner area, where the text goes: [left, right) x [top, bottom).
constexpr int kInnerLeft = 12, kInnerTop = 12, kInnerRight = 588, kInnerBottom = 163;

class PanelFrameTest : public testing::TestWithParam<const char*> {};

TEST_P(PanelFrameTest, NothingIsDrawnOverTheFrame) {
    const std::string path = std::string(testing_support::kContentDir) + "/images/" + GetParam();
    SCOPED_TRACE(path);
    const platform::GdiPtr<platform::Bitmap> picture(
        static_cast<platform::Bitmap*>(platform::LoadPicture(path)));
    ASSERT_EQ(picture->width, kWidth);
    ASSERT_EQ(picture->height, kHeight);
    const auto at = [&](int x, int y) { return picture->ColourRow(y)[x] & 0xFFFFFF; };
    int strays = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (x >= kInnerLeft && x < kInnerRight && y >= kInnerTop && y < kInnerBottom) continue;
            if (at(x, y) != at(kWidth - 1 - x, y) || at(x, y) != at(x, kHeight - 1 - y))
                if (++strays <= 5) ADD_FAILURE() << "drawn over the frame at " << x << "," << y;
        }
    EXPECT_EQ(strays, 0);
    EXPECT_EQ(at(0, 0), 0u) << "the rounded corners stay see-through";
}

// The panels whose frame is plain; the title and success pictures grow ferns over theirs.
INSTANTIATE_TEST_SUITE_P(PlainPanels, PanelFrameTest,
                         testing::Values("Title_2Instructions.gif", "Title_3Credits.gif",
                                         "Text_Death.gif", "Text_Readme.gif"));

} // namespace
