#include "platform/window/MessageBox.h"
#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace platform;

namespace {

struct RecordedBoxes {
    RecordedBoxes() {
        SetMessageBoxHandler([this](const std::string& text, const std::string& caption) {
            shown.push_back(caption + ": " + text);
        });
    }
    ~RecordedBoxes() { SetMessageBoxHandler(nullptr); }
    std::vector<std::string> shown;
};

TEST(RunGuarded, AnUncaughtErrorIsShownAndEndsWithStatusOne) {
    struct Case {
        const char* name;
        std::function<void()> body;
        int status;
        std::vector<std::string> shown;
    } cases[] = {
        {"normal end", [] {}, 0, {}},
        {"game error",
         [] { throw RuntimeError(0x80040001u, "Can't reverse the sprite process!"); },
         1,
         {"Quillfern: Can't reverse the sprite process!"}},
        {"other failure",
         [] { throw std::runtime_error("out of something"); },
         1,
         {"Quillfern: out of something"}},
    };
    for (const Case& c : cases) {
        RecordedBoxes boxes;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunGuarded(c.body, "Quillfern"), c.status) << c.name;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(boxes.shown, c.shown) << c.name;
        // The text reaches stderr too, where a box may not be seen.
        if (!c.shown.empty()) {
            EXPECT_NE(err.find(c.shown.front()), std::string::npos) << c.name;
        }
    }
}

} // namespace
