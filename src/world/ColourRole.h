// What each colour of a monster picture is to the swordsman: see-through, drawn but not solid,
// solid body, grip, flesh, grip that is also flesh, burning red, or a white weak spot. The
// swordsman's own tests (red, grip, flesh) are here too, so that the game and the tools that
// check monsters sort colours by the same rules.
#pragma once

#include <cstdint>

namespace game {

enum class ColourRole : std::uint8_t {
    Transparent,
    Dark,
    Body,
    Grip,
    Flesh,
    GripFlesh,
    Red,
    White
};

// Chosen: Colour roles without a running game. The classification carries the colour limit and
// the weak-spot white itself (start-up gives gColourLimit this limit, and gColourWhite the same
// white), so that the monster tools sort a picture's colours without starting the game.
constexpr double kColourLimit = 0.65;
constexpr std::int32_t kColourWhite = 0xFFFFFF;

// The role of a picture colour R + 256·G + 65536·B. Pure black, and -2 (no colour), are
// transparent; a value below the colour limit is dark, whatever its hue.
ColourRole RoleOf(std::int32_t pColour);

// Solid for the swordsman: the probe answers with the colour (every role but the two above).
bool IsSolidRole(ColourRole pRole);
// Grip for the swordsman: grip, grip-and-flesh and white.
bool IsGripRole(ColourRole pRole);
// Cut by the sword: flesh and grip-and-flesh.
bool IsFleshRole(ColourRole pRole);
// A short name for people: "transparent", "dark", "body", "grip", "flesh", "grip+flesh",
// "red", "white".
const char* RoleName(ColourRole pRole);

// The swordsman's tests on a probe answer (-2 is never red, grip or flesh; the ground's 0 is
// neither red nor grip). IsFlesh is the sword's cutting test; white is not flesh.
bool IsRed(std::int32_t pColour);
bool IsGrip(std::int32_t pColour);
bool IsFlesh(std::int32_t pColour);

} // namespace game
