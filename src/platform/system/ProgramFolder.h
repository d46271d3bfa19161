// The folder of the running executable: the game finds images/, Monsters/ and History.ini there,
// so a copy of the program in any folder beside those runs from that folder.
// Covers: App.Path. Behind it: /proc/self/exe on Linux, GetModuleFileNameW on Windows.
#pragma once

#include <string>

namespace platform {

std::string ProgramFolder();
// The running executable's own folder, whatever SetProgramFolder says.
std::string RunningProgramFolder();

// Tests run the game from a folder of their own; an empty path goes back to the real one.
void SetProgramFolder(const std::string& folder);

// Chosen: Paths are built with the platform's separator: a folder and a name joined by it.
std::string JoinPath(const std::string& folder, const std::string& name);

} // namespace platform
