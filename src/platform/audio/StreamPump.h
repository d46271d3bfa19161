// The one thread that keeps every stream's buffer queue filled: it decodes a block wherever a
// buffer has been played, notices streams that came to their end, and sleeps while every queue
// is full or nothing plays.
// Covers: the audio library's own playing thread. Behind it: std::thread and Stream::Pump.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class Stream;

class StreamPump {
public:
    StreamPump();
    ~StreamPump(); // stops the thread and lets go of every stream
    StreamPump(const StreamPump&) = delete;
    StreamPump& operator=(const StreamPump&) = delete;

    void Add(std::shared_ptr<Stream> stream);
    void Remove(const Stream* stream);
    // Something changed (a play, a restart): look at the streams now rather than later.
    void Wake();
    // The processor time the thread has used so far.
    std::chrono::nanoseconds CpuTime() const;

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
    bool stop_ = false;
    std::vector<std::shared_ptr<Stream>> streams_;
    std::thread thread_;
};

// The processor time of the open audio library's stream thread; zero while it is closed.
std::chrono::nanoseconds StreamThreadCpuTime();

} // namespace platform
