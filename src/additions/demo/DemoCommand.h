// The demo options of the command line, carried out around the game: a recorder or a player set
// into the additions before the game starts, and after it the demo written, or the playback's
// closing line (and the timedemo's figures) printed on standard output.
#pragma once

#include "additions/Additions.h"
#include "additions/demo/DemoPlayer.h"
#include "additions/demo/DemoRecorder.h"

#include <memory>
#include <string>

namespace additions {

// The demo in a file, or why it cannot be played: "line N: ..." for a damaged one.
struct DemoFile {
    std::optional<Demo> demo;
    std::string problem;
};
DemoFile ReadDemoFile(const std::string& path);

class DemoCommand {
public:
    // 0 to start the game, or the status to end with at once: 2 for a usage error, and for a
    // demo refused (unreadable, damaged, of another version, or made with other monsters than
    // the game's), said on standard error. program names the program for the recording.
    int Prepare(const Options& options, Additions& added, const std::string& program);
    // After the game, with the status it ended with: the status the program ends with.
    int Finish(int status);

private:
    std::unique_ptr<DemoRecorder> recorder_;
    std::unique_ptr<DemoPlayer> player_;
    bool timed_ = false;
};

} // namespace additions
