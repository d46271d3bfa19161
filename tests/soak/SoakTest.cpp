// Two hundred thousand frames of a random hand on the keyboard across every shipped monster:
// deaths, weak spots giving way, defeats, monster changes and restarts, with no run-time error
// and no error box. SOAK_SEED=<number> replays another hand; a failure names the seed.
#include "TestPaths.h"
#include "soak/SoakGame.h"

#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

using testing_support::SoakCounts;
using testing_support::SoakGame;

constexpr std::int64_t kSoakFrames = 200000;

std::uint64_t Seed() {
    const char* text = std::getenv("SOAK_SEED");
    return text != nullptr ? std::strtoull(text, nullptr, 10) : 20261216;
}

TEST(Soak, RandomKeysAcrossTheShippedMonsters) {
    const std::uint64_t seed = Seed();
    SCOPED_TRACE(testing::Message() << "soak with SOAK_SEED=" << seed);
    SoakGame game(std::filesystem::path(testing_support::kContentDir), seed);
    try {
        game.Play(kSoakFrames);
    } catch (const platform::RuntimeError& error) {
        FAIL() << "run-time error " << std::hex << error.Number() << std::dec << " \""
               << error.Text() << "\" in frame " << game.Counts().frames;
    }
    for (const std::string& box : game.Boxes()) ADD_FAILURE() << "message box: " << box;
    const SoakCounts& counts = game.Counts();
    std::cout << counts.frames << " frames: " << counts.deaths << " deaths, " << counts.weakSpots
              << " weak spots, " << counts.defeats << " defeats, " << counts.monsterChanges
              << " monster changes, " << counts.allBeaten << " times all beaten, "
              << counts.restarts << " restarts, " << counts.monstersMet.size() << " of "
              << game.Monsters().size() << " monsters met\n";
    // The run really went through what it is there to go through.
    EXPECT_GE(counts.deaths, 1);
    EXPECT_GE(counts.defeats, 1);
    EXPECT_GE(counts.monsterChanges, 1);
    EXPECT_GE(counts.allBeaten, 1);
    EXPECT_EQ(counts.monstersMet.size(), game.Monsters().size());
}

} // namespace
