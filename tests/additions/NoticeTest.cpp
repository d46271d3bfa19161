// The line the additions show at the foot of the field: drawn over a copy, for its time only, and
// never into the field the game and its screenshots read.
#include "additions/Notice.h"

#include "HeadlessGame.h"
#include "shell/frmMain.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using testing_support::HeadlessGame;
using namespace std::chrono_literals;

class NoticeOverField : public HeadlessGame {};

TEST_F(NoticeOverField, ALineIsDrawnOverACopyForItsTimeOnly) {
    Start();
    Frames(2);
    const platform::PictureBox& field = game::FrmMain().picMain;
    const std::vector<std::uint32_t> before = field.Image().colour;
    const platform::TimePoint now = clock.Now();

    additions::Notice notice;
    EXPECT_EQ(notice.Over(field, now), nullptr) << "nothing said yet";
    notice.Say("Screenshot not taken", now + 2s);
    EXPECT_EQ(notice.Text(now + 1s), "Screenshot not taken");
    const platform::Bitmap* over = notice.Over(field, now + 1s);
    ASSERT_NE(over, nullptr);
    ASSERT_EQ(over->width, field.Width());
    ASSERT_EQ(over->height, field.Height());

    // Above the band the copy is the field; in it, darker, with white letters.
    const int band = over->height - 28;
    for (int y = 0; y < band; y += 7)
        for (int x = 0; x < over->width; x += 5)
            ASSERT_EQ(over->ColourRow(y)[x], field.Image().ColourRow(y)[x]) << x << ", " << y;
    int white = 0;
    for (int y = band; y < over->height; ++y)
        for (int x = 0; x < over->width; ++x) white += over->ColourRow(y)[x] == 0xFFFFFFu;
    EXPECT_GT(white, 40) << "no letters in the band";
    EXPECT_EQ(field.Image().colour, before) << "the field itself was drawn on";

    // Its time over, nothing is shown; a later text takes the place of one still up.
    EXPECT_EQ(notice.Over(field, now + 2s), nullptr);
    EXPECT_EQ(notice.Text(now + 2s), "");
    notice.Say("First", now + 5s);
    notice.Say("Second", now + 5s);
    EXPECT_EQ(notice.Text(now + 3s), "Second");
}

} // namespace
