/*
 * Sorts a packed colour into a role by turning it into hue, saturation and value and testing these
 * against fixed windows. RoleOf runs the tests in a set order and gives one role, while IsRed,
 * IsGrip and IsFlesh each ask a single window and may overlap. Both ways share the same window
 * functions, so moving a bound changes the two together. No state is kept: the answer depends on
 * the colour alone.
 */
#include "world/ColourRole.h"

#include "graphics/modGraphic.h"

namespace game {

namespace {

struct Hsv {
    double h = 0, s = 0, v = 0;
};

Hsv HsvOf(std::int32_t colour) {
    double r = 0, g = 0, b = 0;
    Hsv hsv;
    SplitColour(colour, r, g, b);
    RgbToHsv(r, g, b, hsv.h, hsv.s, hsv.v);
    return hsv;
}

// The hue window lies on both sides of 0, so a hue of -0.01 is as red as one of 0.01.
bool RedHsv(const Hsv& c) {
    return c.v >= 0.6 && c.s > 0.9 && c.s < 1.1 && c.h > -0.015 && c.h < 0.015;
}

// The two grip windows; white is grip besides.
bool GripHsv(const Hsv& c) {
    // The second window overlaps the flesh window: with enough value, hue 0.16 and saturation 0.7
    // is grip and flesh at once, while saturation 0.9 leaves it flesh only.
    return (c.v >= kColourLimit && c.s > 0.6 && c.s < 0.8 && c.h > 0.204 && c.h < 0.234) ||
           (c.v >= kColourLimit && c.s > 0.58 && c.s < 0.78 && c.h > 0.152 && c.h < 0.182);
}

bool FleshHsv(const Hsv& c) {
    return c.v >= kColourLimit && 0.5 < c.s && c.s <= 1 && 0.151 < c.h && c.h < 0.181;
}

} // namespace

ColourRole RoleOf(std::int32_t pColour) {
    if (pColour == 0 || pColour == -2) return ColourRole::Transparent;
    // White has no saturation, so it would miss every window and end as Body if it were not
    // settled here.
    if (pColour == kColourWhite) return ColourRole::White;
    const Hsv c = HsvOf(pColour);
    if (c.v < kColourLimit) return ColourRole::Dark;
    if (RedHsv(c)) return ColourRole::Red;
    const bool grip = GripHsv(c), flesh = FleshHsv(c);
    if (grip && flesh) return ColourRole::GripFlesh;
    if (grip) return ColourRole::Grip;
    if (flesh) return ColourRole::Flesh;
    return ColourRole::Body;
}

// Defined by exclusion: a role added to the enum counts as solid until it is named here.
bool IsSolidRole(ColourRole pRole) {
    return pRole != ColourRole::Transparent && pRole != ColourRole::Dark;
}

bool IsGripRole(ColourRole pRole) {
    return pRole == ColourRole::Grip || pRole == ColourRole::GripFlesh ||
           pRole == ColourRole::White;
}

bool IsFleshRole(ColourRole pRole) {
    return pRole == ColourRole::Flesh || pRole == ColourRole::GripFlesh;
}

const char* RoleName(ColourRole pRole) {
    switch (pRole) {
    case ColourRole::Transparent:
        return "transparent";
    case ColourRole::Dark:
        return "dark";
    case ColourRole::Body:
        return "body";
    case ColourRole::Grip:
        return "grip";
    case ColourRole::Flesh:
        return "flesh";
    case ColourRole::GripFlesh:
        return "grip+flesh";
    case ColourRole::Red:
        return "red";
    case ColourRole::White:
        return "white";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

// The swordsman's tests keep their own value limits: red from 0.6 on, although the probe never
// answers a colour below 0.65 (RoleOf calls such a colour dark first).
bool IsRed(std::int32_t pColour) {
    // Black needs no test of its own, since its value of 0 fails the window's lower limit.
    if (pColour == -2) return false;
    return RedHsv(HsvOf(pColour));
}

bool IsGrip(std::int32_t pColour) {
    if (pColour == -2) return false;
    if (pColour == kColourWhite) return true;
    return GripHsv(HsvOf(pColour));
}

bool IsFlesh(std::int32_t pColour) {
    if (pColour == -2 || pColour == kColourWhite) return false;
    return FleshHsv(HsvOf(pColour));
}

} // namespace game
