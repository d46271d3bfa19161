// F12 keeps the play field as it stands: the pixels are copied within the frame, and the PNG
// is written to Screenshots/brontide-YYYYMMDD-HHMMSS.png (with -2, -3, ... when two fall in
// one second) by a thread of its own, so that no frame comes late for it. A folder that cannot
// be written is reported on standard error; play goes on. Shots wait for the writer in a queue
// of bounded size: one that finds it full is not taken, and is reported on standard error (and,
// by the additions, on the screen).
#pragma once

#include "platform/gdi/GdiObjects.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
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
    // Writes a PNG as a new file only: false when the path is taken (platform::SaveNewPng).
    using Saver = std::function<bool(const std::vector<std::uint32_t>& pixels, int width,
                                     int height, const std::string& path)>;
    // Chosen: Screenshots waiting. The most bytes of pixels that shots waiting for the writer
    // may hold: about ten shots of a 1024 x 768 field, three of a 1920 x 1080 one. One shot
    // always may wait, however large.
    static constexpr std::size_t kWaitingBytes = 32u << 20;

    explicit Screenshots(Saver save = DefaultSaver(), std::size_t waitingBytes = kWaitingBytes);
    ~Screenshots(); // writes every shot still waiting
    Screenshots(const Screenshots&) = delete;
    Screenshots& operator=(const Screenshots&) = delete;

    // Copies the field now, to be written into folder/Screenshots under the time given; false,
    // said on standard error, when the shots still waiting leave no room for it.
    bool Take(const platform::Bitmap& field, const std::string& folder, const std::tm& when);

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

    static Saver DefaultSaver();

    Saver save_;
    std::size_t waitingBytes_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Shot> waiting_;
    std::size_t queuedBytes_ = 0; // of the shots waiting
    std::vector<std::string> written_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread writer_;

    void Write();
    std::string Save(const Shot& shot) const;
};

} // namespace additions
