// The start routine and the frame loop, over the process-wide state of world/GameState.h.
#pragma once

#include "world/GameState.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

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

} // namespace game
