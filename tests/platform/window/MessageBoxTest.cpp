/*
 * Checks message boxes without opening one: a recording handler takes the place of the window, and
 * stderr is captured to see what is echoed there. The first tests cover the exit status of a
 * guarded body and the escaping of control bytes on stderr. The rest call the layout function
 * directly with a measuring context, then compare its lines, box size and button with the text and
 * screen size given.
 */
#include "platform/window/MessageBox.h"
#include "platform/gdi/Gdi.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/text/Text.h"
#include "platform/window/MessageBoxWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Collects each box as "caption: text" while it lives. The handler captures this, so the
// destructor must unhook it before the vector goes away, or a later box would write into a dead
// object.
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
    // A new recorder for each case starts with an empty list, so a box from one case cannot count
    // for the next. The normal end must leave that list empty.
    for (const Case& c : cases) {
        RecordedBoxes boxes;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunGuarded(c.body), c.status) << c.name;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(boxes.shown, c.shown) << c.name;
        // The text reaches stderr too, where a box may not be seen.
        if (!c.shown.empty()) {
            EXPECT_NE(err.find(c.shown.front()), std::string::npos) << c.name;
        }
    }
}

TEST(MessageBoxOk, StandardErrorGetsNoByteThatSteersTheTerminal) {
    RecordedBoxes boxes;
    // The literal is split after \x9B because a hex escape takes in every hex digit that follows:
    // joined up, it would read \x9B2, which does not fit a char. Byte 0x1B comes out as %1B and
    // the tab as %09.
    const std::string text = "Cannot read 'a\x1B]2;owned\x07\x9B"
                             "2J.wav'\nsecond line\tend";
    testing::internal::CaptureStderr();
    MessageBoxOk(text);
    const std::string err = testing::internal::GetCapturedStderr();
    // The message's own line break stays; the name's controls are written out.
    EXPECT_EQ(err, "Quillfern: Cannot read 'a%1B]2;owned%07%9B2J.wav'\nsecond line%09end\n");
    // The box shows the text it was given.
    EXPECT_EQ(boxes.shown, std::vector<std::string>{"Quillfern: " + text});
}

} // namespace

namespace {

// A measuring context with the box's own font.
class BoxFont {
public:
    BoxFont() : dc_(CreateCompatibleDC(nullptr)) {
        LOGFONTA logFont{};
        logFont.lfHeight = -15;
        std::strcpy(logFont.lfFaceName, "Sans");
        font_ = CreateFontIndirectA(&logFont);
        old_ = SelectObject(dc_, static_cast<HGDIOBJ>(font_));
    }
    // The old font goes back into the context first, since a GDI object must not be deleted while
    // it is selected.
    ~BoxFont() {
        SelectObject(dc_, old_);
        DeleteObject(static_cast<HGDIOBJ>(font_));
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    int Width(const std::string& text) const {
        POINT size{};
        GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &size);
        return size.x;
    }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line;
    return all;
}

// Adds whole folder names until the length is reached, so the path can run over: LongPath(10)
// gives "/folder0/folder1", 16 characters. The running number makes a lost or swapped piece show
// in a comparison.
std::string LongPath(std::size_t length) {
    std::string path;
    for (int i = 0; path.size() < length; ++i) path += "/folder" + std::to_string(i);
    return path;
}

TEST(MessageBoxLayout, FitsTheScreenWhateverTheText) {
    const BoxFont font;
    const std::string unsaved = "Your progress could not be saved.\nCannot write '" +
                                LongPath(1500) + "/History.ini': Permission denied";
    struct Case {
        const char* name;
        std::string text;
        int screenWidth, screenHeight;
    } cases[] = {
        {"short text", "Error:clsMonster:mState not taken into account!", 800, 600},
        {"long path at 1024 x 768", unsaved, 1024, 768},
        {"long path at 800 x 600", unsaved, 800, 600},
        {"path longer than the screen holds", LongPath(60000), 800, 600},
        {"tiny screen", unsaved, 200, 150},
    };
    for (const Case& c : cases) {
        const MessageBoxLayout box =
            LayOutMessageBox(font.dc(), c.text, c.screenWidth, c.screenHeight);
        ASSERT_FALSE(box.lines.empty()) << c.name;
        // The frame a window manager adds must fit beside it too.
        if (c.screenWidth >= 400) {
            // At 800 x 600 this allows a box of at most 784 x 500. The tiny screen skips this
            // check but must pass all those below.
            EXPECT_LE(box.width + 16, c.screenWidth) << c.name;
            EXPECT_LE(box.height + 100, c.screenHeight) << c.name;
        }
        for (const std::string& line : box.lines)
            EXPECT_LE(font.Width(line), box.width - 32) << c.name << ": " << line;
        EXPECT_LE(box.button.right, box.width) << c.name;
        EXPECT_LE(box.button.bottom, box.height) << c.name;
        // With three lines of height 20, the button may start no higher than 16 + 60 = 76.
        EXPECT_GE(box.button.top,
                  16 + static_cast<int>(box.lines.size()) * box.lineHeight) // under the text
            << c.name;
    }
}

TEST(MessageBoxLayout, KeepsEveryCharacterWhereItFits) {
    const BoxFont font;
    const std::string path = LongPath(1500);
    const MessageBoxLayout box = LayOutMessageBox(font.dc(), path, 800, 600);
    EXPECT_GT(box.lines.size(), 2u); // wrapped inside the word
    EXPECT_EQ(Joined(box.lines), path);
    // A path breaks after a slash, not inside a folder's name.
    for (std::size_t i = 0; i + 1 < box.lines.size(); ++i)
        EXPECT_EQ(box.lines[i].back(), '/') << box.lines[i];
}

TEST(MessageBoxLayout, BreaksAtSpacesAndKeepsLineEnds) {
    const BoxFont font;
    std::string words;
    for (int i = 0; i < 60; ++i) words += "word" + std::to_string(i) + " ";
    // Without its trailing space the text can equal the lines rejoined with single spaces.
    words.pop_back();
    const MessageBoxLayout box = LayOutMessageBox(font.dc(), "First line\r\n" + words, 800, 600);
    ASSERT_GT(box.lines.size(), 2u);
    EXPECT_EQ(box.lines[0], "First line");
    std::string rebuilt;
    for (std::size_t i = 1; i < box.lines.size(); ++i) {
        const std::string& line = box.lines[i];
        ASSERT_FALSE(line.empty());
        EXPECT_NE(line.front(), ' ') << line;
        EXPECT_NE(line.back(), ' ') << line;
        EXPECT_EQ(line.rfind("word", 0), 0u) << "broken inside a word: " << line;
        rebuilt += (i > 1 ? " " : "") + line;
    }
    EXPECT_EQ(rebuilt, words);
}

TEST(MessageBoxLayout, TooLongATextKeepsItsStartAndEnd) {
    const BoxFont font;
    const std::string text = "START" + LongPath(60000) + "END";
    const MessageBoxLayout box = LayOutMessageBox(font.dc(), text, 800, 600);
    // At least three lines: one for the start, the 0x85 line that stands for what was cut, and one
    // for the end.
    ASSERT_GE(box.lines.size(), 3u);
    EXPECT_EQ(box.lines.front().rfind("START", 0), 0u);
    const std::string& last = box.lines.back();
    EXPECT_EQ(last.substr(last.size() - 3), "END");
    EXPECT_EQ(std::count(box.lines.begin(), box.lines.end(), std::string("\x85")), 1);
}

} // namespace
