// Records the game as it is played into a demo: each start's seed and History.ini counts, the
// monsters and the screen, the keys of every frame and how each try ended. The demo is written
// when the game ends by any way out: Esc, the window closed, an error, or the display gone.
#pragma once

#include "additions/demo/Demo.h"
#include "additions/demo/DemoHooks.h"
#include "additions/demo/DemoKeys.h"

#include <string>

namespace additions {

class DemoRecorder : public DemoHooks {
public:
    // The file to write, and the name of the program that records.
    DemoRecorder(std::string path, std::string program);
    ~DemoRecorder() override;
    DemoRecorder(const DemoRecorder&) = delete;
    DemoRecorder& operator=(const DemoRecorder&) = delete;

    std::uint64_t StartSeed(std::uint64_t pDrawn) override;
    game::HookAnswer BeforeKeys() override;
    void AfterFrame() override;

    // Replaces the file with the demo; "" or what went wrong. Only the first call writes.
    std::string Write();

private:
    void BeginTry();

    std::string path_;
    Demo demo_;
    DemoKeys keys_;
    DemoFrameKeys runKeys_; // the keys of the try's last run
    std::uint64_t seed_ = 0;
    bool tryPending_ = false; // a start whose first frame has not come yet
    bool closed_ = false;     // the Monsters folder changed: the demo ends before this start
    bool written_ = false;
};

} // namespace additions
