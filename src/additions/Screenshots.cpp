#include "additions/Screenshots.h"

#include "platform/pictures/PngWriter.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProgramFolder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace additions {

std::string ScreenshotName(const std::tm& when, int number) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &when);
    std::string name = "brontide-";
    name += stamp;
    if (number > 1) {
        name += '-';
        name += std::to_string(number);
    }
    return name + ".png";
}

Screenshots::Saver Screenshots::DefaultSaver() {
    return platform::SaveNewPng;
}

Screenshots::Screenshots(Saver save, std::size_t waitingBytes)
    : save_(std::move(save)), waitingBytes_(waitingBytes) {}

Screenshots::~Screenshots() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (writer_.joinable()) writer_.join();
}

bool Screenshots::Take(const platform::Bitmap& field, const std::string& folder,
                       const std::tm& when) {
    if (field.monochrome) return false;
    const std::size_t bytes = field.colour.size() * sizeof(std::uint32_t);
    {
        const std::lock_guard lock(mutex_);
        // Mended: Screenshots held without end. F12 pressed faster than the PNGs
        // were written queued a copy of the field a shot (559 MB after 500 presses)
        // and the game's end waited for them all; a shot that finds the queue full
        // is not taken, and said.
        if (!waiting_.empty() && queuedBytes_ + bytes > waitingBytes_) {
            std::fprintf(stderr,
                         "Cannot take the screenshot: the shots before it are still being "
                         "written (%zu waiting)\n",
                         waiting_.size());
            return false;
        }
        waiting_.push_back(Shot{field.colour, field.width, field.height, folder, when});
        queuedBytes_ += bytes;
        if (!writer_.joinable()) writer_ = std::thread([this] { Write(); });
    }
    changed_.notify_all();
    return true;
}

void Screenshots::Flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.empty() && !busy_; });
}

std::vector<std::string> Screenshots::Written() const {
    const std::lock_guard lock(mutex_);
    return written_;
}

void Screenshots::Write() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return; // stopping, and nothing left to write
        Shot shot = std::move(waiting_.front());
        waiting_.pop_front();
        queuedBytes_ -= shot.pixels.size() * sizeof(std::uint32_t);
        busy_ = true;
        lock.unlock();
        const std::string path = Save(shot);
        lock.lock();
        if (!path.empty()) written_.push_back(path);
        busy_ = false;
        changed_.notify_all();
    }
}

std::string Screenshots::Save(const Shot& shot) const {
    const std::string folder = platform::JoinPath(shot.folder, "Screenshots");
    std::error_code error;
    std::filesystem::create_directories(platform::FilePath(folder), error);
    if (error) {
        std::fprintf(stderr, "Cannot save the screenshot: cannot make the folder '%s': %s\n",
                     folder.c_str(), error.message().c_str());
        return {};
    }
    try {
        // Chosen: Screenshot names. A second shot in the same second gets -2, then
        // -3; a file that is there already is never written over.
        for (int number = 1; number < 1000; ++number) {
            const std::string path = platform::JoinPath(folder, ScreenshotName(shot.when, number));
            if (save_(shot.pixels, shot.width, shot.height, path)) return path;
        }
        std::fprintf(stderr, "Cannot save the screenshot: '%s' has no free name left\n",
                     folder.c_str());
    } catch (const platform::RuntimeError& failure) {
        std::fprintf(stderr, "Cannot save the screenshot: %s\n", failure.Text().c_str());
    }
    return {};
}

} // namespace additions
