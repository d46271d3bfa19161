// F12 keeps the play field as it stands: the pixels are copied within the frame, and the PNG
// is written to Screenshots/brontide-YYYYMMDD-HHMMSS.png (with -2, -3, ... when two fall in
// one second) by a thread of its own, so that no frame comes late for it. A folder that cannot
// be written is reported on standard error; play goes on.
#pragma once

#include "platform/gdi/GdiObjects.h"

#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace additions {

// "brontide-20261217-093005.png" for the first shot of that second, "...-093005-2.png" for the
// second.
std::string ScreenshotName(const std::tm& when, int number);

// Added: Screenshots. F12 keeps the field; the file is written off the game's thread.
class Screenshots {
public:
    Screenshots() = default;
    ~Screenshots(); // writes every shot still waiting
    Screenshots(const Screenshots&) = delete;
    Screenshots& operator=(const Screenshots&) = delete;

    // Copies the field now, to be written into folder/Screenshots under the time given.
    void Take(const platform::Bitmap& field, const std::string& folder, const std::tm& when);

    // Until every shot taken so far has been written (or has failed).
    void Flush();

    // The paths written so far, in order.
    std::vector<std::string> Written() const;

private:
    struct Shot {
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        std::string folder;
        std::tm when{};
    };

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Shot> waiting_;
    std::vector<std::string> written_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread writer_;

    void Write();
    static std::string Save(const Shot& shot);
};

} // namespace additions
