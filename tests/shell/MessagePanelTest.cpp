/*
 * Runs the headless game on a clock the tests move by hand and reads single pixels back to see
 * what the message panel shows. Message pictures are solid colours, so a slide's start, end and
 * edges appear as colour changes against the sky; the main form's counter, factor and end time
 * back this up. Time has to be moved first and a frame run after it, since the checks see the
 * effect of a new time only through a frame. A text set in one frame is looked for in the next.
 */
#include "HeadlessGame.h"

#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

using namespace game;
using testing_support::HeadlessGame;
using testing_support::MessageColours;

namespace {

constexpr platform::COLORREF kSky = platform::RGB(213, 210, 190);

class MessagePanel : public HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        // The name begins with no number, so slides in these tests run 15 times longer unless a
        // test swaps the monster.
        testing_support::WriteSolidPicture((folder / "Monsters" / "x.gif").string(), 4, 4,
                                           platform::RGB(200, 200, 200));
    }
    // The panel sits at (7, 48) with the standard big pixel.
    platform::COLORREF Panel() { return Pixel(300, 100); }
    // Runs one frame at exactly this time.
    void At(platform::TimePoint when) {
        // The clock is moved by a difference, so successive calls have to go forward in time.
        clock.Advance(std::chrono::duration_cast<std::chrono::microseconds>(when - clock.Now()));
        RunFrame();
    }
    void Seconds(double s) {
        clock.Advance(std::chrono::microseconds(static_cast<std::int64_t>(s * 1e6)));
    }
};

TEST_F(MessagePanel, TitleSequenceWithItsGaps) {
    Start();
    Frame(); // the title is started here ...
    EXPECT_EQ(Panel(), kSky);
    EXPECT_EQ(FrmMain().mTextCounter, 1);
    Frame(); // ... and drawn from the next frame on
    EXPECT_EQ(Panel(), MessageColours::Title);
    EXPECT_EQ(Pixel(7, 48), MessageColours::Title);
    // The panel covers 600 by 175 pixels from (7, 48), so its last pixel is (606, 222); the three
    // checks after this one lie just outside.
    EXPECT_EQ(Pixel(606, 222), MessageColours::Title);
    EXPECT_EQ(Pixel(6, 100), kSky);
    EXPECT_EQ(Pixel(607, 100), kSky);
    EXPECT_EQ(Pixel(300, 223), kSky);

    // Five seconds, then two seconds of nothing: no slide starts at exactly two seconds.
    const platform::TimePoint until = FrmMain().mTextUntil;
    At(until - std::chrono::milliseconds(1));
    EXPECT_EQ(Panel(), MessageColours::Title);
    // The end time is exclusive: the slide is still there one millisecond before it and gone at
    // the very moment.
    At(until);
    EXPECT_EQ(Panel(), kSky);
    At(until + std::chrono::seconds(2));
    EXPECT_EQ(FrmMain().mTextCounter, 1);
    // The gap has to be exceeded, not just reached. The counter moves on in this frame, and the
    // instructions are drawn in the next one, a millisecond later.
    At(until + std::chrono::milliseconds(2001));
    EXPECT_EQ(FrmMain().mTextCounter, 2);
    At(until + std::chrono::milliseconds(2002));
    EXPECT_EQ(Panel(), MessageColours::Instructions);
}

TEST_F(MessagePanel, SlideLengthsFollowTheFirstMonstersNumber) {
    // Numbers up to 2, and names that do not begin with a number, get slides 15 times longer.
    struct Case {
        const char* monster;
        int factor;
    } cases[] = {{"x.gif", 15},
                 {"02 Two 0.gif", 15},
                 {" 2 Spaced 0.gif", 15},
                 {"03 Three 0.gif", 1},
                 {"2.6 Fraction 0.gif", 1}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder / "Monsters");
        std::filesystem::create_directories(folder / "Monsters");
        testing_support::WriteSolidPicture((folder / "Monsters" / c.monster).string(), 4, 4,
                                           platform::RGB(200, 200, 200));
        Start();
        Frame();
        EXPECT_EQ(FrmMain().mTextFactor, c.factor) << c.monster;
        // Title and gap take 5 + 2 = 7 seconds, so 7.5 is past both.
        Seconds(7.5);
        Frame(); // the instructions start: 25 seconds times the factor
        // With factor 15 the slide lasts 375 seconds: it is still up at 374, and 1.5 seconds
        // later, at 375.5, the panel is bare.
        Seconds(25.0 * c.factor - 1);
        Frame();
        EXPECT_EQ(Panel(), MessageColours::Instructions) << c.monster;
        Seconds(1.5);
        Frame();
        EXPECT_EQ(Panel(), kSky) << c.monster;
        // Each case needs a fresh game. The last set-up leaves one standing for the tear-down that
        // GoogleTest runs after the test body.
        TearDown();
        HeadlessGame::SetUp();
    }
}

TEST_F(MessagePanel, DeathMessageReplacesTheInstructionsAndTheSequenceWaitsBehindIt) {
    Start();
    Frame();
    Seconds(7.5);
    Frame();
    Frame();
    ASSERT_EQ(Panel(), MessageColours::Instructions);
    FrmMain().TextChange((folder / "images" / "Text_Death.gif").string(), 10000);
    Frame();
    EXPECT_EQ(Panel(), MessageColours::Death);
    // One second past the message's 10000. The counter still stands at the instructions, because a
    // gap of two seconds follows this message too; another 1.5 seconds end it.
    Seconds(10001);
    Frame();
    EXPECT_EQ(FrmMain().mTextCounter, 2);
    Seconds(1.5);
    Frame();
    EXPECT_EQ(FrmMain().mTextCounter, 3); // the credits come after the gap
}

TEST_F(MessagePanel, BigPicturesAreCutSmallOnesLeaveThePanelSeeThrough) {
    testing_support::WritePicture(
        (folder / "images" / "big.gif").string(), 700, 250, [](int x, int y) {
            // Only the part that fits the panel has the first colour; red showing anywhere would
            // mean the picture was cut wrongly or spilled over.
            return x < 600 && y < 175 ? platform::RGB(9, 99, 199) : platform::RGB(250, 0, 0);
        });
    testing_support::WritePicture((folder / "images" / "small.gif").string(), 100, 30,
                                  [](int, int) { return platform::RGB(1, 200, 1); });
    Start();
    Frame();
    FrmMain().TextChange((folder / "images" / "big.gif").string(), 100);
    Frame();
    EXPECT_EQ(Pixel(606, 222), platform::RGB(9, 99, 199));
    EXPECT_EQ(Pixel(607, 222), kSky);
    EXPECT_EQ(Pixel(606, 223), kSky);
    FrmMain().TextChange((folder / "images" / "small.gif").string(), 100);
    Frame();
    // The small picture keeps its size and sits in the panel's top left corner, so its last pixel
    // is at (106, 77).
    EXPECT_EQ(Pixel(7 + 99, 48 + 29), platform::RGB(1, 200, 1));
    EXPECT_EQ(Pixel(7 + 100, 48), kSky); // nothing of the big picture remains
    EXPECT_EQ(Pixel(300, 100), kSky);
}

TEST_F(MessagePanel, MissingMessagePictureStopsWithTheLoadersError) {
    std::filesystem::remove(folder / "images" / "Title_1Title.gif");
    // Start stays outside the try block: the picture is first needed by the frame that starts the
    // title.
    Start();
    try {
        Frame();
        FAIL() << "no error";
    } catch (const platform::RuntimeError& error) {
        EXPECT_NE(error.Text().find("Title_1Title.gif"), std::string::npos) << error.Text();
    }
}

} // namespace
