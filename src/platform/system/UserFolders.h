// The player's own folders for a game installed where the player may not write: data (saved
// progress) and configuration, as the desktop's base-directory rules place them.
// Covers: nothing of the original (which kept everything beside the program). Behind it: the
// XDG environment variables, HOME and the password database, and POSIX access() on Linux; the
// roaming application data folder and a trial file on Windows.
#pragma once

#include <string>
#include <vector>

namespace platform {

// $XDG_DATA_HOME/<game>, else ~/.local/share/<game>; empty when no home can be found. On
// Windows %APPDATA%\<game>.
std::string UserDataFolder(const std::string& game);
// $XDG_CONFIG_HOME/<game>, else ~/.config/<game>; empty when no home can be found. On
// Windows the same folder as the data.
std::string UserConfigFolder(const std::string& game);

// The folders the system keeps fonts in, for a search of its own: on Windows its Fonts folder
// and the player's own font folder. None on Linux, where fontconfig knows them.
std::vector<std::string> SystemFontFolders();

// Whether a program folder is where the system installs programs for every user: under Program
// Files on Windows, whose installer puts the game there. Never on Linux, where the installed
// layout itself says so (the game's files under share/games).
bool SharedProgramFolder(const std::string& folder);

// Whether this process may create and replace files in the folder (false when it is missing).
bool FolderWritable(const std::string& folder);

} // namespace platform
