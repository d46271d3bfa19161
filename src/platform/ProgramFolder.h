// The folder of the running executable: the game finds images/, Monsters/ and History.ini there,
// so a copy of the program in any folder beside those runs from that folder.
#pragma once

#include <string>

namespace platform {

std::string ProgramFolder();

// Tests run the game from a folder of their own; an empty path goes back to the real one.
void SetProgramFolder(const std::string& folder);

// Joins a folder and a name with the platform's separator.
std::string JoinPath(const std::string& folder, const std::string& name);

} // namespace platform
