/*
 * Checks a number parser and a space trimmer against fixed inputs and exact results. The cases are
 * independent: each calls a free function on one text.
 */
#include "data/Val.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Spaces are skipped even between digits, so "1 2 3" gives 123, and an exponent without digits is
// dropped, so "1.5e" stays 1.5.
TEST(Val, ReadsTheNumberATextBeginsWith) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"12", 12},     {"  7abc", 7},  {"2.5", 2.5},  {"-3", -3},  {"+4", 4},
        {"1 2 3", 123}, {"1.5e2", 150}, {"1.5e", 1.5}, {"2D1", 20}, {"&H1F", 31},
        {"&o17", 15},   {"&Hzz", 0},    {"abc", 0},    {"", 0},     {"-", 0},
        {".5", 0.5},    {"1.2.3", 1.2}, {"0x10", 0},   {"07", 7},   {"\t9", 9},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(game::Val(c.text), c.value) << c.text;
}

TEST(Val, HugeNumbersStayLargeInsteadOfWrapping) {
    EXPECT_GT(game::Val("99999999999999999999"), 1e19);
    EXPECT_TRUE(std::isinf(game::Val("1e999")));
}

TEST(Trim, RemovesOnlySurroundingSpaces) {
    EXPECT_EQ(game::Trim("  a b  "), "a b");
    EXPECT_EQ(game::Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(game::Trim("   "), "");
}

} // namespace
