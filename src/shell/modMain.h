// The start routine, the frame loop and the process-wide state every part of the game reads:
// screen and play-field geometry, the big-pixel scale, the camera, the shared colours and
// constants, the loop's state, and the monster roster.
#pragma once

#include "input/clsKeyboard.h"
#include "platform/gdi/Gdi.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/system/Clock.h"

#include <cstdint>
#include <memory>
#include <optional>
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
extern bool gAudioReady;

// The roster: one entry per file of the Monsters folder, numbered from 1 (entry 0 is unused).
struct RosterEntry {
    std::string name;
    std::int32_t count = 0;
    std::string path; // where the picture is: a sub-folder's file is named bare but kept there
};
extern std::vector<RosterEntry> gRoster;
extern std::int32_t gMonstersLeft;
extern platform::TimePoint gNameShownUntil;

void Main();

// The pieces of Main, for the tests: start-up, one frame of the loop (steps 1 to 8), the wait
// for the frame's target time, and shutdown. Start-up seeds the random generator from the clock,
// or from pSeed when one is given (a headless session's fixed seed); the hooks see either.
void StartUp(std::optional<std::uint64_t> pSeed = std::nullopt);
// Puts back the loop's and the camera's state as a fresh process has it (StartUp sets the rest),
// for a game started again in the same process: a test's, or another try after death.
void ResetProcessState();
void RunFrame();
void WaitFor(std::int32_t next);
void ShutDown();

void ShowPointer();
void HidePointer();
bool IsFormLoaded(const std::string& name);

// Start-up steps 6 to 9: the screen size and the play field derived from it.
void DeriveGeometry();

// The roster and the progress file.
void LoadRoster();
// Writes History.ini; a failure is shown in a message box. An empty roster writes nothing.
void SaveRoster();
// The same, handing a failure back instead of showing it.
std::optional<platform::RuntimeError> TrySaveRoster();
// The picture file of the roster entry NextMonster picked under the name pName.
std::string MonsterPath(const std::string& pName);
std::string NextMonster();
void MonsterDefeated(const std::string& pName);
std::int32_t RosterCount(); // N, the number of roster entries
// Whether a file of the Monsters folder is a monster: a picture's extension, and no control
// character in its name (which History.ini, a line per monster, could not hold).
bool IsMonsterFileName(const std::string& pName);

// One line of History.ini: kept (true, with the record filled in) only when it has exactly one
// comma and something other than spaces on both sides of it.
struct HistoryRecord {
    std::string name;
    std::int32_t count = 0;
};
bool ParseHistoryLine(const std::string& line, HistoryRecord& record);
std::string RosterText(); // what SaveRoster writes

} // namespace game
