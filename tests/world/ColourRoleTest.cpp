// The colour roles of monster pictures, at the edges of each window, and the swordsman's own
// tests on probe answers, which the roles must agree with.
#include "world/ColourRole.h"

#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

namespace {

using game::ColourRole;
using platform::RGB;

std::int32_t C(int r, int g, int b) {
    return static_cast<std::int32_t>(RGB(r, g, b));
}

TEST(ColourRole, EachPictureColourHasOneRole) {
    struct Case {
        const char* what;
        std::int32_t colour;
        ColourRole role;
    } cases[] = {
        {"pure black", C(0, 0, 0), ColourRole::Transparent},
        {"no colour", -2, ColourRole::Transparent},
        {"nearly black", C(1, 0, 0), ColourRole::Dark},
        {"value just below the limit (165 / 255)", C(165, 165, 165), ColourRole::Dark},
        {"a cut hole", C(96, 96, 96), ColourRole::Dark},
        {"a dark red is not deadly", C(160, 0, 0), ColourRole::Dark},
        {"value at the limit (166 / 255)", C(166, 166, 166), ColourRole::Body},
        {"grey body", C(200, 200, 210), ColourRole::Body},
        {"white", C(255, 255, 255), ColourRole::White},
        {"nearly white is body", C(255, 255, 254), ColourRole::Body},
        {"grass green, first grip window", C(148, 190, 57), ColourRole::Grip},
        {"pure red", C(255, 0, 0), ColourRole::Red},
        {"red with a little green", C(230, 10, 10), ColourRole::Red},
        {"red with blue wraps the hue near 1: body", C(255, 0, 3), ColourRole::Body},
        {"saturated yellow: flesh only", C(230, 220, 20), ColourRole::Flesh},
        {"softer yellow: flesh and the second grip window", C(220, 210, 70), ColourRole::GripFlesh},
        {"the yellow of the test monsters", C(214, 210, 70), ColourRole::GripFlesh},
        {"orange hue 0.1: body", C(255, 153, 0), ColourRole::Body},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(game::RoleOf(c.colour), c.role) << game::RoleName(game::RoleOf(c.colour));
    }
}

TEST(ColourRole, TheSwordsmansTestsAgreeWithTheRoles) {
    // Every colour the probe can answer (value at least the limit) in a coarse sweep of the
    // cube, and white: grip, red and flesh say what the role says.
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 5) {
                const std::int32_t colour = C(r, g, b);
                const ColourRole role = game::RoleOf(colour);
                if (!game::IsSolidRole(role)) continue;
                SCOPED_TRACE(std::to_string(r) + ", " + std::to_string(g) + ", " +
                             std::to_string(b));
                ASSERT_EQ(game::IsGrip(colour), game::IsGripRole(role));
                ASSERT_EQ(game::IsRed(colour), role == ColourRole::Red);
                ASSERT_EQ(game::IsFlesh(colour), game::IsFleshRole(role));
            }
}

TEST(ColourRole, TheSwordsmansTestsOnProbeAnswers) {
    EXPECT_FALSE(game::IsRed(-2));
    EXPECT_FALSE(game::IsGrip(-2));
    EXPECT_FALSE(game::IsFlesh(-2));
    // The ground answers 0: solid, but neither deadly nor grip.
    EXPECT_FALSE(game::IsRed(0));
    EXPECT_FALSE(game::IsGrip(0));
    // White is grip, not flesh: the blade passes over it.
    EXPECT_TRUE(game::IsGrip(game::kColourWhite));
    EXPECT_FALSE(game::IsFlesh(game::kColourWhite));
    // The red test starts at value 0.6, below the probe's limit.
    EXPECT_TRUE(game::IsRed(C(160, 0, 0)));
}

TEST(ColourRole, RolesAreSolidGripOrFleshAsTheGameSees) {
    using R = ColourRole;
    EXPECT_FALSE(game::IsSolidRole(R::Transparent));
    EXPECT_FALSE(game::IsSolidRole(R::Dark));
    for (const R role : {R::Body, R::Grip, R::Flesh, R::GripFlesh, R::Red, R::White})
        EXPECT_TRUE(game::IsSolidRole(role)) << game::RoleName(role);
    for (const R role : {R::Grip, R::GripFlesh, R::White})
        EXPECT_TRUE(game::IsGripRole(role)) << game::RoleName(role);
    for (const R role : {R::Body, R::Flesh, R::Red, R::Dark})
        EXPECT_FALSE(game::IsGripRole(role)) << game::RoleName(role);
    EXPECT_TRUE(game::IsFleshRole(R::Flesh));
    EXPECT_TRUE(game::IsFleshRole(R::GripFlesh));
    EXPECT_FALSE(game::IsFleshRole(R::White));
}

} // namespace
