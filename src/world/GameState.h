// The process-wide state every part of the game reads: screen and play-field geometry, the
// big-pixel scale, the camera, the shared colours and constants, the loop's state, the keyboard
// and the monster roster. The start-up, the frame loop and the roster's routines set it; the
// world and the shell read it alike, so it sits below both.
#pragma once

#include "input/clsKeyboard.h"
#include "platform/gdi/Gdi.h"
#include "platform/system/Clock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

// The two programs differ only in the screen the play field is derived from.
enum class DisplayProfile { Desktop, Fixed1024x768 };
extern DisplayProfile gDisplayProfile;

extern std::int32_t gScreenWidth;
extern std::int32_t gScreenHeight;
extern double gPixelWidth;
extern double gPixelHeight;
extern std::int32_t gFieldWidth;
extern std::int32_t gFieldHeight;
extern double gFieldCentreX;
extern double gFieldCentreY;
extern double gCameraStepX;
extern double gCameraStepY;
extern double gCameraX;
extern double gCameraY;
extern double gCameraVelX;
extern double gCameraVelY;
extern double gCameraLeadX;
extern double gCameraLeadY;
extern double gViewX;
extern double gViewY;
extern double gGravity;
extern std::int32_t gColourGrass;
extern std::int32_t gColourWhite;
extern double gColourLimit;
extern std::int32_t gWorldLimit;
extern std::unique_ptr<clsKeyboard> gKeyboard;
extern std::int32_t gStateNow;
extern std::int32_t gStateWanted;
extern std::int32_t gStateFrames;
extern bool gCursorShown;
extern std::int32_t gCursorIdle;
extern platform::POINT gCursorPos;
extern platform::POINT gCursorPosLast;

// The roster: one entry per file of the Monsters folder, numbered from 1 (entry 0 is unused).
struct RosterEntry {
    std::string name;
    std::int32_t count = 0;
    std::string path; // where the picture is: a sub-folder's file is named bare but kept there
};
extern std::vector<RosterEntry> gRoster;
extern std::int32_t gMonstersLeft;
extern platform::TimePoint gNameShownUntil;

} // namespace game
