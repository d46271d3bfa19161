/*
 * Checks the text handling behind the recorded runs without starting the game: key scripts, good
 * and bad, go through ParseKeyScript and ChangesAt, and short made-up dumps go through
 * FirstDifference.
 */
#include "GoldenRun.h"

#include <gtest/gtest.h>

using testing_support::FirstDifference;
using testing_support::ParseKeyScript;

TEST(KeyScript, HoldsAndTapsBecomeDownAndUpChanges) {
    const auto script = ParseKeyScript("Right@10-200  F@660\tZ@5-6");
    ASSERT_EQ(script.error, "");
    // Three tokens, split at blanks or a tab, give two changes each. They stay in script order, so
    // Z at frame 5 comes after F at 660.
    ASSERT_EQ(script.changes.size(), 6u);
    struct Expect {
        int frame;
        std::uint8_t key;
        bool down;
    } expected[] = {{10, 39, true},   {200, 39, false}, {660, 70, true},
                    {661, 70, false}, {5, 90, true},    {6, 90, false}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(script.changes[i].frame, expected[i].frame) << i;
        EXPECT_EQ(script.changes[i].key, expected[i].key) << i;
        EXPECT_EQ(script.changes[i].down, expected[i].down) << i;
    }
    const auto at660 = script.ChangesAt(660);
    ASSERT_EQ(at660.size(), 1u);
    EXPECT_EQ(at660[0], std::make_pair(std::uint8_t{70}, true));
    // Right is held at frame 11, but nothing changes there: the script lists changes, not the keys
    // that are down.
    EXPECT_TRUE(script.ChangesAt(11).empty());
}

TEST(KeyScript, AMistypedScriptIsRefusedNotPlayedHalf) {
    // "F@1 Tab@2" starts with a good token, so one bad token later on is enough to set the error.
    for (const char* text : {"Rihgt@1-2", "Right", "Right@", "Right@5-5", "Right@9-3", "Right@-3",
                             "Right@1-x", "F@1 Tab@2", "Right@1-2-3"})
        EXPECT_NE(ParseKeyScript(text).error, "") << text;
}

TEST(GoldenDiff, NamesTheFirstLineThatDiffersOrTheMissingEnd) {
    EXPECT_EQ(FirstDifference("a\nb\n", "a\nb\n"), "the dumps are equal");
    EXPECT_EQ(FirstDifference("a\nb\nc\n", "a\nB\nc\n"),
              "first difference at dump line 2\n  recorded: b\n  this run: B");
    EXPECT_EQ(FirstDifference("a\n", "a\nb\n"),
              "first difference at dump line 2\n  recorded: (end of recording)\n  this run: b");
    EXPECT_EQ(FirstDifference("a\nb\n", "a\n"),
              "first difference at dump line 2\n  recorded: b\n  this run: (end of run)");
}
