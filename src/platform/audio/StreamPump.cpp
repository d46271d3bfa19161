/*
 * Runs one thread that gives each stream in a shared list a turn, pass after pass. The lock covers
 * the list and the two flags but not the turns themselves, so adding or removing a stream does not
 * wait for decoding.
 */
#include "platform/audio/StreamPump.h"

#include "platform/audio/Stream.h"

#include <algorithm>
#include <pthread.h>
#include <time.h>

namespace platform {

namespace {

// A full queue holds about a third of a second; looking every 20 ms refills a played block long
// before the source could run dry.
constexpr std::chrono::milliseconds kFullQueueNap{20};

} // namespace

// thread_ is the last member declared, so the lock, the flags and the list exist before Run
// touches them.
StreamPump::StreamPump() : thread_([this] { Run(); }) {}

StreamPump::~StreamPump() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void StreamPump::Add(std::shared_ptr<Stream> stream) {
    {
        std::lock_guard lock(mutex_);
        streams_.push_back(std::move(stream));
    }
    Wake();
}

void StreamPump::Remove(const Stream* stream) {
    std::lock_guard lock(mutex_);
    // A pass under way holds its own copy of the list, so the stream may get one more turn and
    // lives until that copy is cleared.
    std::erase_if(streams_, [stream](const auto& s) { return s.get() == stream; });
}

void StreamPump::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

std::chrono::nanoseconds StreamPump::CpuTime() const {
    clockid_t clock;
    timespec used{};
    if (pthread_getcpuclockid(const_cast<std::thread&>(thread_).native_handle(), &clock) != 0 ||
        clock_gettime(clock, &used) != 0)
        return std::chrono::nanoseconds{0};
    return std::chrono::seconds{used.tv_sec} + std::chrono::nanoseconds{used.tv_nsec};
}

void StreamPump::Run() {
    std::vector<std::shared_ptr<Stream>> streams;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (stop_) return;
            // Cleared before the turns begin: a Wake during the pass sets it again, and the wait
            // below then returns at once.
            woken_ = false;
            streams = streams_;
        }
        bool working = false;
        bool waiting = false;
        for (const auto& stream : streams) {
            const Stream::Pumped pumped = stream->Pump();
            working = working || pumped == Stream::Pumped::Working;
            waiting = waiting || pumped == Stream::Pumped::Full;
        }
        streams.clear(); // a stream freed meanwhile goes here
        if (working) continue;
        std::unique_lock lock(mutex_);
        const auto called = [this] { return woken_ || stop_; };
        // A full queue drains without a call to Wake, so it needs the timed nap; with idle streams
        // only, the thread sleeps until called.
        if (waiting)
            wake_.wait_for(lock, kFullQueueNap, called);
        else
            wake_.wait(lock, called);
    }
}

} // namespace platform
