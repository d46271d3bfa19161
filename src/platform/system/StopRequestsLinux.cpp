#include "platform/system/StopRequests.h"

#include <csignal>
#include <ctime>

#include <pthread.h>

namespace platform {

namespace {

bool gStopped = false;

sigset_t StopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

} // namespace

// Chosen: Stopping sound-play. Ctrl+C and SIGTERM are held back from every thread (the audio
// library's own start with the mask of the thread that makes them) and taken by the main thread
// as it waits between steps: no handler runs anywhere, so none can be lost on a thread of the
// library's. Once stopped the signals are let through, and a second one ends the program the
// hard way.
void HoldStopRequests() {
    const sigset_t stops = StopSignals();
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
}

bool WaitForStopRequest(std::chrono::milliseconds time) {
    if (gStopped) return true;
    const sigset_t stops = StopSignals();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time);
    const timespec wait{static_cast<time_t>(seconds.count()),
                        static_cast<long>(std::chrono::nanoseconds(time - seconds).count())};
    const int signal = sigtimedwait(&stops, nullptr, &wait);
    if (signal == SIGINT || signal == SIGTERM) {
        gStopped = true;
        pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
    }
    return gStopped;
}

} // namespace platform
