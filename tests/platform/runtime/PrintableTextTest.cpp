/*
 * Checks that PrintableText replaces control bytes, and bytes that are not valid UTF-8, with a
 * percent sign and two upper-case hex digits, while plain ASCII and well-formed letters pass
 * unchanged. The cases form a table of input and expected output, and the single test body runs
 * once for each row.
 */
#include "platform/runtime/PrintableText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

struct Case {
    const char* what;
    std::string text;
    std::string printed;
};

class PrintableTextTest : public testing::TestWithParam<Case> {};

TEST_P(PrintableTextTest, EscapesWhatCouldDriveATerminal) {
    EXPECT_EQ(platform::PrintableText(GetParam().text), GetParam().printed);
}

// The bytes C2 9B encode the control character U+009B and are both escaped, while C4 9B is the
// letter U+011B and passes, so the second byte alone does not decide. Some literals are split
// because a hex escape swallows every hex digit that follows it.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrintableTextTest,
    testing::Values(Case{"plain", "01 Mossback 0-0-1.gif", "01 Mossback 0-0-1.gif"},
                    Case{"escape sequence", "\x1b]0;pwned\x07x.gif", "%1B]0;pwned%07x.gif"},
                    Case{"line feed and DEL", "a\nb\x7f", "a%0Ab%7F"},
                    Case{"percent passes", "100%.gif", "100%.gif"},
                    Case{"lone C1 byte (8-bit CSI)",
                         "a\x9b"
                         "2Jb",
                         "a%9B2Jb"},
                    Case{"C1 written as UTF-8",
                         "a\xc2\x9b"
                         "2J",
                         "a%C2%9B2J"},
                    Case{"UTF-8 letters pass",
                         "Dr\xc3\xa4"
                         "che \xe2\x80\xba \xf0\x9f\x90\x89",
                         "Dr\xc3\xa4"
                         "che \xe2\x80\xba \xf0\x9f\x90\x89"},
                    Case{"a letter whose second byte is 0x9B passes", "\xc4\x9b", "\xc4\x9b"},
                    Case{"Windows-1252 byte",
                         "Dr\xe4"
                         "che",
                         "Dr%E4che"},
                    Case{"cut sequence at the end", "a\xe2\x80", "a%E2%80"},
                    Case{"overlong slash", "\xc0\xaf", "%C0%AF"},
                    Case{"surrogate", "\xed\xa0\x80", "%ED%A0%80"}, Case{"empty", "", ""}),
    [](const testing::TestParamInfo<Case>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "percent
        // passes" becomes "percent_passes". Two labels must not reduce to the same name.
        std::string name;
        for (const char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

} // namespace
