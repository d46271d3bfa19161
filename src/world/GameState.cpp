/*
 * Gives the shared globals their storage and their values before start-up; nothing is computed
 * here.
 */
#include "world/GameState.h"

namespace game {

DisplayProfile gDisplayProfile = DisplayProfile::Desktop;

std::int32_t gScreenWidth = 0;
std::int32_t gScreenHeight = 0;
double gPixelWidth = 0;
double gPixelHeight = 0;
std::int32_t gFieldWidth = 0;
std::int32_t gFieldHeight = 0;
double gFieldCentreX = 0;
double gFieldCentreY = 0;
// The camera steps start at 1 rather than 0 because the scenery's drawing divides by them.
double gCameraStepX = 1.0;
double gCameraStepY = 1.0;
double gCameraX = 0;
double gCameraY = 0;
double gCameraVelX = 0;
double gCameraVelY = 0;
double gCameraLeadX = 0;
double gCameraLeadY = 0;
double gViewX = 0;
double gViewY = 0;
double gGravity = 0;
std::int32_t gColourGrass = 0;
std::int32_t gColourWhite = 0;
double gColourLimit = 0;
std::int32_t gWorldLimit = 0;
// Null until a keyboard is made, which must happen before the swordsman first moves, since his key
// tests dereference it.
std::unique_ptr<clsKeyboard> gKeyboard;
std::int32_t gStateNow = 0;
std::int32_t gStateWanted = 0;
std::int32_t gStateFrames = 0;
bool gCursorShown = false;
std::int32_t gCursorIdle = 0;
platform::POINT gCursorPos;
platform::POINT gCursorPosLast;
// gAudioReady belongs to the sound layer (sound/kelBassSound.h), which reads it.

std::vector<RosterEntry> gRoster(1);
// While this is 0 the swordsman is not drawn and his keys pan the view.
std::int32_t gMonstersLeft = 0;
platform::TimePoint gNameShownUntil;

} // namespace game
