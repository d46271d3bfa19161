// History.ini's lines as the original wrote them on Windows (Windows-1252) and as they are read
// and written back: the code page's names round-trip byte for byte, a name outside it stays UTF-8.
#include "platform/runtime/Cp1252.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

struct AnsiCase {
    const char* what;
    std::string ansi; // the line as the original (or the Windows build) writes it
    std::string utf8; // the line inside the game
};

class AnsiLines : public testing::TestWithParam<AnsiCase> {};

TEST_P(AnsiLines, ReadAsUtf8AndWrittenBackByteForByte) {
    const AnsiCase& c = GetParam();
    EXPECT_EQ(platform::AnsiLineToUtf8(c.ansi), c.utf8);
    EXPECT_EQ(platform::Utf8LineToAnsi(c.utf8), c.ansi);
}

INSTANTIATE_TEST_SUITE_P(
    Cp1252, AnsiLines,
    testing::Values(
        AnsiCase{"ascii", "01 Mossback 0-0-1.gif,3\r", "01 Mossback 0-0-1.gif,3\r"},
        AnsiCase{"a Latin-1 letter", "07 Dr\xE4gon 1-2-3.gif,5", "07 Dr\xC3\xA4gon 1-2-3.gif,5"},
        AnsiCase{"the code page's own marks", "\x80 \x8A \x9F", "\xE2\x82\xAC \xC5\xA0 \xC5\xB8"},
        AnsiCase{"an unassigned byte keeps its value", "a\x81z", "a\xC2\x81z"},
        AnsiCase{"a name outside the code page stays UTF-8", "09 \xCE\xA9mega 1-2-3.gif,1",
                 "09 \xCE\xA9mega 1-2-3.gif,1"},
        AnsiCase{"a question mark is itself", "what?.gif,0", "what?.gif,0"}),
    [](const testing::TestParamInfo<AnsiCase>& info) {
        std::string name;
        for (const char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(AnsiLines, AUtf8LineWithinTheCodePageIsReadAsUtf8AndWrittenInTheCodePage) {
    // Written by the Linux build (or copied from it): read as it is, written as the original would.
    EXPECT_EQ(platform::AnsiLineToUtf8("caf\xC3\xA9.gif,2"), "caf\xC3\xA9.gif,2");
    EXPECT_EQ(platform::Utf8LineToAnsi("caf\xC3\xA9.gif,2"), "caf\xE9.gif,2");
}

TEST(AnsiLines, ALineMixingACodePageByteWithUtf8IsReadInTheCodePage) {
    // One byte that is no part of UTF-8 makes the whole line the code page's.
    EXPECT_EQ(platform::AnsiLineToUtf8("\xC3\xA9 \xE9"), "\xC3\x83\xC2\xA9 \xC3\xA9");
}

} // namespace
