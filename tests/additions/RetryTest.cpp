// Another try after death: Enter counts only once the death picture has been shown, in a frame
// after the one the swordsman died in.
#include "additions/Retry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The first dead frame only arms the retry, whatever Enter does in it. Enter in a later dead frame
// gives true and disarms it again. In "asked once, then it starts over" the third frame therefore
// counts as a new death frame and gives false, and the fourth gives true.
TEST(Retry, AsksOnlyAfterADeathFrame) {
    struct Frame {
        bool dead, enter, wanted;
    };
    // Each frame lists dead and enter as they go in, then the answer AfterFrame must give.
    struct Case {
        const char* what;
        std::vector<Frame> frames;
    } cases[] = {
        {"Enter while alive", {{false, true, false}, {false, true, false}}},
        {"Enter in the death frame itself", {{false, false, false}, {true, true, false}}},
        {"Enter the frame after death",
         {{false, false, false}, {true, false, false}, {true, true, true}}},
        {"Enter long after death",
         {{true, false, false}, {true, false, false}, {true, false, false}, {true, true, true}}},
        {"Enter in the death frame, then pressed again",
         {{true, true, false}, {true, false, false}, {true, true, true}}},
        {"asked once, then it starts over",
         {{true, false, false}, {true, true, true}, {true, true, false}, {true, true, true}}},
        {"alive again before Enter", {{true, false, false}, {false, true, false}}},
    };
    for (const Case& c : cases) {
        // A new Retry for each case, because it remembers the death from one call to the next.
        additions::Retry retry;
        int n = 0;
        for (const Frame& frame : c.frames)
            EXPECT_EQ(retry.AfterFrame(frame.dead, frame.enter), frame.wanted)
                << c.what << ", frame " << n++;
    }
}

} // namespace
