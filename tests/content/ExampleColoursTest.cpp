// The example colours in the guide for monster makers, read from the guide itself and run through
// the game's own colour tests, so that the guide cannot suggest a colour the game reads otherwise.
#include "TestPaths.h"
#include "world/ColourRole.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Example {
    std::string role;
    int r, g, b;
};

std::vector<Example> ExamplesInGuide() {
    std::ifstream guide(std::string(testing_support::kFixturesDir) +
                        "/../../docs/monster-makers.md");
    EXPECT_TRUE(guide) << "docs/monster-makers.md cannot be read";
    std::vector<Example> examples;
    const std::regex row(R"(^\| ([a-z -]+) \|.*\| RGB\((\d+), (\d+), (\d+)\) \|$)");
    std::string line;
    bool inTable = false;
    while (std::getline(guide, line)) {
        if (line.rfind("| Role | Rule | Example |", 0) == 0) inTable = true;
        if (!inTable) continue;
        if (line.empty()) break;
        std::smatch match;
        if (std::regex_match(line, match, row))
            examples.push_back(
                {match[1], std::stoi(match[2]), std::stoi(match[3]), std::stoi(match[4])});
    }
    return examples;
}

TEST(ExampleColoursTest, EveryExampleInTheGuideHasTheRoleItIsGivenFor) {
    const std::map<std::string, game::ColourRole> roles = {
        {"see-through", game::ColourRole::Transparent},
        {"white weak spot", game::ColourRole::White},
        {"dark", game::ColourRole::Dark},
        {"grip", game::ColourRole::Grip},
        {"grip and flesh", game::ColourRole::GripFlesh},
        {"flesh", game::ColourRole::Flesh},
        {"burning red", game::ColourRole::Red},
        {"body", game::ColourRole::Body}};
    const std::vector<Example> examples = ExamplesInGuide();
    ASSERT_EQ(examples.size(), roles.size()) << "one example per role in the guide's table";
    for (const Example& example : examples) {
        SCOPED_TRACE(example.role);
        ASSERT_TRUE(roles.contains(example.role)) << "the guide names an unknown role";
        const std::int32_t colour = example.r + 256 * example.g + 65536 * example.b;
        const game::ColourRole role = roles.at(example.role);
        EXPECT_EQ(game::RoleOf(colour), role) << game::RoleName(game::RoleOf(colour));
        // The swordsman's own tests, which decide what happens in play, agree with the role.
        EXPECT_EQ(game::IsGrip(colour), game::IsGripRole(role));
        EXPECT_EQ(game::IsFlesh(colour), game::IsFleshRole(role));
        EXPECT_EQ(game::IsRed(colour), role == game::ColourRole::Red);
    }
}

} // namespace
