// Where History.ini lives. A program folder the player may write keeps everything beside the
// program, as the game always did. Otherwise (a copy installed for all users, a read-only
// disk) progress is read from the player's data folder when a History.ini is there, else from
// the program folder's own (so a first run starts from any progress shipped with the game), and
// written to the data folder, which is made when needed. A copy installed for all users keeps
// it in the data folder only, whoever may write where.
#pragma once

#include <string>

namespace additions {

// Added: The progress home. Only a program folder the player may not write sends it elsewhere.
class ProgressHome {
public:
    // The folder of the program and the player's data folder for the game (empty when there
    // is none); `shared` for a copy installed for all users.
    ProgressHome(std::string programFolder, std::string dataFolder, bool shared = false);

    std::string ReadPath() const;
    // Decided anew for every save: a program folder that became writable or stopped being so
    // is taken as it is then.
    std::string WritePath() const;
    // Makes the data folder when it is the one written to; throws RuntimeError naming the file
    // and the cause when it cannot.
    void MakeWriteFolder() const;
    // The folder the progress is written to (screenshots go beside it).
    std::string WriteFolder() const;

private:
    std::string programFolder_;
    std::string dataFolder_;
    bool shared_ = false;

    // Whether the progress goes to the data folder rather than beside the program.
    bool InDataFolder() const;
};

} // namespace additions
