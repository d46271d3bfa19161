// The demo file: what is written reads back the same, every damaged text is refused at the line
// that shows it, the key names, the key-state table's bytes through the frame keys, and the
// monsters' comparison that refuses a demo made with others.
#include "additions/demo/Demo.h"
#include "additions/demo/DemoGame.h"
#include "additions/demo/DemoKeys.h"
#include "platform/window/KeyboardState.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

using additions::Demo;
using additions::DemoFrameKeys;
using additions::DemoMonster;
using additions::ReadDemo;
using additions::WriteDemo;

namespace vk = platform::vk;

namespace {

DemoFrameKeys Keys(std::initializer_list<std::uint8_t> held,
                   std::initializer_list<std::uint8_t> tapped = {}) {
    DemoFrameKeys keys;
    for (const std::uint8_t k : held) keys.held.set(k);
    for (const std::uint8_t k : tapped) keys.tapped.set(k);
    return keys;
}

// Two tries, names that need escaping, a tap, a negative count and a run too long for one line.
Demo Sample() {
    Demo demo;
    demo.program = "brontide_1024x768";
    demo.screenWidth = 1366;
    demo.screenHeight = 768;
    demo.monsters = {{0x0123456789abcdefull, "01 Mossback 0-0-1.gif"},
                     {0xfedcba9876543210ull, " 100% odd\tname.gif "},
                     {0, "ünïcode.gif"}};
    additions::DemoTry first;
    first.seed = 18446744073709551615ull;
    first.history = {0, -3, 2147483647};
    first.runs = {{120, demo.keySets.Number(DemoFrameKeys{})},
                  {35, demo.keySets.Number(Keys({vk::Right}))},
                  {1, demo.keySets.Number(Keys({vk::Right, vk::Space}, {'Z'}))},
                  {1, demo.keySets.Number(Keys({}, {vk::Escape, 0xE2}))}};
    first.outcome = {2, 2, -12.345678901234567, 1e-300, 400};
    additions::DemoTry second;
    second.seed = 0;
    second.history = {1, 0, 0};
    second.runs = {{2500000000u, demo.keySets.Number(Keys({vk::Left, vk::F12, 'X'}))}};
    second.outcome = {3, 1, 0.1, -0, 1200};
    demo.tries = {first, second};
    return demo;
}

TEST(DemoFormat, WhatIsWrittenReadsBackTheSame) {
    const Demo demo = Sample();
    const std::string text = WriteDemo(demo);
    const additions::DemoReading reading = ReadDemo(text);
    ASSERT_TRUE(reading.demo) << "line " << reading.line << ": " << reading.problem << "\n" << text;
    EXPECT_EQ(WriteDemo(*reading.demo), text);
    EXPECT_EQ(*reading.demo, demo);
    // Every line is one line: the tab of a name is escaped, and so are its edge spaces.
    EXPECT_NE(text.find("monster fedcba9876543210 %20100%25 odd%09name.gif%20\n"),
              std::string::npos)
        << text;
    // A run longer than a count may be is split, and reads back as the frames it had.
    EXPECT_NE(text.find("999999999 Left X F12\n"), std::string::npos) << text;
    EXPECT_EQ(reading.demo->tries[1].Frames(), 2500000000u);
    // Windows line ends read the same.
    std::string crlf;
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(ReadDemo(crlf).demo, demo);
}

TEST(DemoFormat, TheExampleOfTheHeaderReads) {
    const char* text = "brontide-demo 1\n"
                       "program brontide_1024x768\n"
                       "screen 1024 768\n"
                       "monster 5f1c0e2a9b7d3c41 01 Mossback.gif\n"
                       "try 8127364512 160\n"
                       "history 0\n"
                       "120\n"
                       "35 Right\n"
                       "4 Right Space\n"
                       "1 ~Z\n"
                       "outcome 1 1 12.5 0 1200\n"
                       "end\n";
    const additions::DemoReading reading = ReadDemo(text);
    ASSERT_TRUE(reading.demo) << reading.line << ": " << reading.problem;
    const Demo& demo = *reading.demo;
    EXPECT_EQ(demo.monsters,
              (std::vector<DemoMonster>{{0x5f1c0e2a9b7d3c41ull, "01 Mossback.gif"}}));
    ASSERT_EQ(demo.tries.size(), 1u);
    EXPECT_EQ(demo.tries[0].seed, 8127364512u);
    EXPECT_EQ(demo.KeysOf(demo.tries[0].runs[2]), Keys({vk::Right, vk::Space}));
    EXPECT_EQ(demo.KeysOf(demo.tries[0].runs[3]), Keys({}, {'Z'}));
    EXPECT_EQ(demo.tries[0].outcome.manX, 12.5);
}

TEST(DemoFormat, ADamagedDemoIsRefusedAtTheLineThatShowsIt) {
    const std::string good = WriteDemo(Sample());
    const auto lines = [&](std::size_t count) {
        std::size_t at = 0;
        for (std::size_t i = 0; i < count; ++i) at = good.find('\n', at) + 1;
        return good.substr(0, at);
    };
    // The sample's lines: 1-3 header, 4-6 monsters, 7 try, 8 history, 9-12 runs, 13 outcome,
    // 14 try, 15 history, 16-18 runs, 19 outcome, 20 end.
    struct Case {
        const char* what;
        std::string text;
        std::size_t line;
        const char* problem;
    } cases[] = {
        {"empty", "", 1, "not a demo"},
        {"another file", "01 Mossback 0.gif,1\r\n", 1, "not a demo"},
        {"another version", "brontide-demo 2\n" + good.substr(good.find('\n') + 1), 1,
         "a demo of version 2; this program plays demos of version 1"},
        {"a version that is no number", "brontide-demo one\n", 1, "is not a number"},
        {"cut after the magic line", lines(1), 2, "cut short"},
        {"cut in the monsters", lines(5), 6, "\"try SEED FRAMES\""},
        {"cut after a try's line", lines(7), 8, "cut short"},
        {"cut in the runs", lines(10), 11, "cut short: the keys of 2 of the try's 157 frames"},
        {"cut before the outcome", lines(12), 13, "cut short"},
        {"cut at a try's end", lines(13), 14, "cut short"},
        {"cut in the middle of a line", lines(10) + "3", 11, "goes past the try's end"},
        {"a screen of no size", lines(2) + "screen 0 768\n", 3, "screen WIDTH HEIGHT"},
        // Drawn at 32767 x 32767, the field ran out of memory in the middle of the playback.
        {"a screen larger than any desktop", lines(2) + "screen 1024 32767\n", 3,
         "(1 to 16384 pixels each), found \"screen 1024 32767\""},
        {"a short hash", lines(3) + "monster 12345 x.gif\n", 4, "16 hex digits"},
        {"a bad escape", lines(3) + "monster 0123456789abcdef x%2.gif\n", 4, "bad %-escape"},
        {"a try of no frames", lines(6) + "try 1 0\n", 7, "at least one frame"},
        {"a count missing", lines(7) + "history 0 0\n", 8, "3 defeat counts"},
        {"a count that is no number", lines(7) + "history 0 x 0\n", 8, "\"x\" is not a number"},
        {"no such key", lines(9) + "35 Rigth\n", 10, "no such key: \"Rigth\""},
        {"a run of no frames", lines(9) + "0 Right\n", 10, "a run of frames"},
        {"a run past the end", lines(9) + "1000 Right\n", 10, "goes past the try's end"},
        {"a nonsense line", lines(9) + "Right 35\n", 10, "a run of frames"},
        {"a position that is no number", lines(12) + "outcome 2 2 nan 0 400\n", 13,
         "outcome LEFT STATE X Y HITS"},
        {"no end", lines(19), 20, "cut short"},
        {"text after the end", good + "35 Right\n", 21, "text after the end"},
        {"a stray line", lines(19) + "tri 1 1\n", 20, "\"end\""},
    };
    for (const Case& c : cases) {
        const additions::DemoReading reading = ReadDemo(c.text);
        EXPECT_FALSE(reading.demo) << c.what;
        EXPECT_EQ(reading.line, c.line) << c.what << ": " << reading.problem;
        EXPECT_NE(reading.problem.find(c.problem), std::string::npos)
            << c.what << ": " << reading.problem;
    }
}

TEST(DemoFormat, KeysHaveNamesThatReadBack) {
    const std::pair<std::uint8_t, const char*> named[] = {
        {vk::Left, "Left"},    {vk::Space, "Space"}, {'Z', "Z"},    {'7', "7"}, {vk::Escape, "Esc"},
        {vk::Return, "Enter"}, {vk::F12, "F12"},     {0xE2, "#e2"}, {0, "#00"}, {0xFF, "#ff"}};
    for (const auto& [key, name] : named) EXPECT_EQ(additions::DemoKeyName(key), name);
    for (int k = 0; k < 256; ++k)
        EXPECT_EQ(additions::DemoKeyFromName(additions::DemoKeyName(static_cast<std::uint8_t>(k))),
                  k);
    for (const char* wrong : {"left", "", "#", "#e", "#E2x", "~Left", "F25"})
        EXPECT_FALSE(additions::DemoKeyFromName(wrong)) << wrong;
}

// The table a frame reads, byte for byte, from the frame keys: the keyboard's own table is
// driven with presses and releases between frames, taps shorter than a frame among them.
// Sets of keys by number: many sets, each given the next number once and found by it after,
// however often the index grows.
TEST(DemoKeySets, EachSetHasOneNumber) {
    additions::DemoKeySets sets;
    std::vector<DemoFrameKeys> made;
    for (int a = 0; a < 256; a += 3)
        for (int b = 0; b < 256; b += 5)
            made.push_back(Keys({static_cast<std::uint8_t>(a)}, {static_cast<std::uint8_t>(b)}));
    for (std::size_t i = 0; i < made.size(); ++i) ASSERT_EQ(sets.Number(made[i]), i + 1);
    ASSERT_EQ(sets.Size(), made.size() + 1);
    EXPECT_EQ(sets.Number(DemoFrameKeys{}), 0u) << "no key at all is number 0";
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(sets.Number(made[i]), i + 1);
        EXPECT_EQ(sets[static_cast<std::uint32_t>(i + 1)], made[i]);
    }
    EXPECT_EQ(sets.Size(), made.size() + 1);
}

#ifdef __GLIBC__
// The heap in use, as the C library counts it; nothing grows here where a sanitizer's own
// allocator stands in for it.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A long run of play read: the demo it makes holds a small multiple of the text's bytes, not
// dozens of bytes for every line.
TEST(DemoFormat, AMillionRunsHoldASmallMultipleOfTheirText) {
    std::string text = "brontide-demo 1\nprogram p\nscreen 1024 768\ntry 1 1000000\nhistory\n";
    const char* const turns[] = {"1 Right\n", "1 Right Space\n", "1\n", "1 Left ~Z\n"};
    for (int run = 0; run < 1000000; ++run) text += turns[run % 4];
    text += "outcome 1 1 0 0 0\nend\n";
    const std::size_t before = HeapInUse();
    {
        const std::vector<char> probe(4 << 20, 1);
        if (HeapInUse() < before + (4 << 20)) GTEST_SKIP() << "the heap is not the C library's";
    }
    const std::optional<Demo> demo = ReadDemo(text).demo;
    ASSERT_TRUE(demo);
    const std::size_t held = HeapInUse() - before;
    EXPECT_LE(held, 2 * text.size()) << held << " bytes held for a text of " << text.size();
}
#endif

TEST(DemoKeys, TheTableComesBackByteForByte) {
    std::mt19937 random(7);
    const std::uint8_t keys[] = {vk::Left, vk::Right, vk::Space, 'Z', 'X', vk::Escape};
    std::array<std::uint8_t, 256> zero{};
    platform::SetKeyboardState(zero.data());
    additions::DemoKeys recording, playing;
    int tapped = 0;
    for (int frame = 0; frame < 5000; ++frame) {
        for (int change = static_cast<int>(random() % 4); change > 0; --change)
            platform::KeyEvent(keys[random() % std::size(keys)], random() % 2 == 0);
        std::array<std::uint8_t, 256> table{}, given{};
        platform::GetKeyboardState(table.data());
        const DemoFrameKeys frameKeys = recording.Take(table.data());
        tapped += static_cast<int>(frameKeys.tapped.count());
        playing.Give(frameKeys, given.data());
        ASSERT_EQ(given, table) << "frame " << frame;
    }
    EXPECT_GT(tapped, 100) << "the taps were not tried";
    platform::SetKeyboardState(zero.data());
}

TEST(DemoKeys, OnlyWhatTheHoldCannotTellIsATap) {
    struct Step {
        const char* what;
        std::uint8_t before, now; // the key's byte in the frame before and in this one
        bool held, tapped;
    } steps[] = {
        {"up and still up", 0x00, 0x00, false, false},
        {"came down", 0x00, 0x81, true, false},
        {"held on", 0x81, 0x81, true, false},
        {"let go", 0x81, 0x01, false, false},
        {"pressed and let go between two frames", 0x00, 0x01, false, true},
        {"let go and pressed again between two frames", 0x81, 0x80, true, true},
        {"came down twice between two frames", 0x00, 0x80, true, true},
    };
    for (const Step& step : steps) {
        additions::DemoKeys keys;
        std::array<std::uint8_t, 256> table{};
        table['Z'] = step.before;
        keys.Take(table.data());
        table['Z'] = step.now;
        const DemoFrameKeys frame = keys.Take(table.data());
        EXPECT_EQ(frame.held['Z'], step.held) << step.what;
        EXPECT_EQ(frame.tapped['Z'], step.tapped) << step.what;
        EXPECT_EQ(frame.held.count() + frame.tapped.count(),
                  static_cast<std::size_t>(step.held) + static_cast<std::size_t>(step.tapped))
            << step.what;
    }
}

TEST(MonsterDifference, NamesTheFirstDifference) {
    const DemoMonster a{1, "01 A.gif"}, b{2, "02 B.gif"}, c{3, "03 C.gif"};
    struct Case {
        const char* what;
        std::vector<DemoMonster> demo, folder;
        std::string difference;
    } cases[] = {
        {"the same", {a, b}, {a, b}, ""},
        {"none at all", {}, {}, ""},
        {"one missing",
         {a, b, c},
         {a, c},
         "its monster 2, \"02 B.gif\", is not in the Monsters folder"},
        {"the last missing",
         {a, b},
         {a},
         "its monster 2, \"02 B.gif\", is not in the Monsters folder"},
        {"one more in the folder",
         {a, c},
         {a, b, c},
         "the Monsters folder has \"02 B.gif\" as monster 2 where the demo has \"03 C.gif\""},
        {"one more at the end",
         {a},
         {a, b},
         "the Monsters folder has a monster the demo does not have: \"02 B.gif\""},
        {"another picture",
         {a, b},
         {a, {9, "02 B.gif"}},
         "its monster 2, \"02 B.gif\", is another picture in the Monsters folder (the contents "
         "differ)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(additions::MonsterDifference(c.demo, c.folder), c.difference) << c.what;
}

} // namespace
