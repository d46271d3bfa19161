// Where the game's own files are. A folder unpacked from the archive holds images/ and Monsters/
// beside the programs. A copy installed for all users (the Debian package) has its programs in
// <prefix>/games and its pictures and monsters in <prefix>/share/games/brontide, which no player
// writes into: its progress lives in the player's data folder, and the player's own monsters
// in that folder's Monsters/ join the shipped ones. On Windows the installer puts everything
// under Program Files, beside the programs: such a copy is shared too.
#pragma once

#include <string>
#include <vector>

namespace additions {

struct Installation {
    std::string gameFolder; // the folder with images/ and Monsters/
    bool shared = false;    // installed for all users, as above
};

// Added: The installed layout. The program folder itself when it has images/ (or when neither
// place has them, so that the game reports the missing pictures as it always did), else
// <program folder>/../share/games/brontide when that has them; shared when the program folder is
// the system's for programs of every user (platform::SharedProgramFolder).
Installation FindInstallation(const std::string& programFolder);

// The monster files of the shipped folder and of the player's, in name order (ListFolder's),
// each folder walked as the game walks it. A player's file named as a shipped one takes its
// place, so that History.ini keeps one line for the name.
std::vector<std::string> JoinMonsterFiles(const std::vector<std::string>& shipped,
                                          const std::vector<std::string>& players);

} // namespace additions
