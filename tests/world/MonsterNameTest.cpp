// What a monster file name says: number, display name and three movement codes.
#include "platform/runtime/RuntimeError.h"
#include "world/clsMonster.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>

using game::MonsterName;
using game::ParseMonsterFileName;

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct NameCase {
    const char* file;
    const char* id;
    const char* name;
    std::array<std::int32_t, 3> codes;
};

TEST(MonsterFileName, ReadsNumberNameAndCodes) {
    const NameCase cases[] = {
        {"07 Red_Ogre 12-30-41.gif", "07", "Red Ogre", {12, 30, 41}},
        {"3 Blob.gif", "3", "Blob", {0, 0, 0}},
        {"05 Kite 40.gif", "05", "Kite", {40, 0, 0}},
        {"5 Blob 3", "5", "Blob", {3, 0, 0}},
        {"Blob.gif", "Blob", "Blob", {0, 0, 0}},
        {"5 Red_Ogre_King.gif", "5", "Red Ogre King", {0, 0, 0}},
        // Fractions round to the nearest, halves to even.
        {"5 Blob 2.5-1.5.gif", "5", "Blob", {2, 2, 0}},
        {"5 Blob 3.5-0.5-4.6.gif", "5", "Blob", {4, 0, 5}},
        // Without an extension the last dot still cuts the name.
        {"5 Blob 2.5-1.5", "5", "Blob", {2, 1, 0}},
        // Two spaces make an empty display name; "Blob" is then the movement portion.
        {"5  Blob 3.gif", "5", "", {0, 0, 0}},
        // A part reads its leading number, hexadecimal and octal too; anything else reads 0.
        {"5 Blob x-12abc-&H1F.gif", "5", "Blob", {0, 12, 31}},
        {"5 Blob &O17-1.5e1-&Hz.gif", "5", "Blob", {15, 15, 0}},
        {"5 Blob 3-.gif", "5", "Blob", {3, 0, 0}},
        {"5 Blob -.gif", "5", "Blob", {0, 0, 0}},
        // The minus sign separates parts, so a code cannot be written negative.
        {"5 Blob -3.gif", "5", "Blob", {0, 3, 0}},
        // Parts beyond the third and tokens beyond the third are ignored.
        {"5 Blob 1-2-3-4.gif", "5", "Blob", {1, 2, 3}},
        {"5 Blob 1-2 7-8-9.gif", "5", "Blob", {1, 2, 0}},
        // Numbers beyond 32 bits are clamped.
        {"1 A 99999999999999999999-&HFFFFFFFFFFFF-1e400", "1", "A", {kMax, kMax, kMax}},
        {"1 A 1e400.gif", "1", "A", {kMax, 0, 0}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.file);
        const MonsterName parsed = ParseMonsterFileName(c.file);
        EXPECT_EQ(parsed.id, c.id);
        EXPECT_EQ(parsed.name, c.name);
        EXPECT_EQ(parsed.moveCodes, c.codes);
    }
}

TEST(MonsterFileName, RefusesNamesThatMakeNoSense) {
    const struct {
        const char* file;
        const char* text;
    } cases[] = {
        {".gif", "Filename '.gif' retrieved from /Monsters folder makes no sense."},
        {"", "Filename '' retrieved from /Monsters folder makes no sense."},
        {"5 Blob .gif", "Movement portion of Filename '5 Blob .gif' retrieved from /Monsters "
                        "folder makes no sense."},
        {"5 Blob  3.gif", "Movement portion of Filename '5 Blob  3.gif' retrieved from /Monsters "
                          "folder makes no sense."},
        {"5 Blob ", "Movement portion of Filename '5 Blob ' retrieved from /Monsters folder makes "
                    "no sense."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            ParseMonsterFileName(c.file);
            ADD_FAILURE() << "no error";
        } catch (const platform::RuntimeError& error) {
            EXPECT_EQ(error.Number(), 0x8004000Au);
            EXPECT_EQ(error.Text(), c.text);
        }
    }
}

} // namespace
