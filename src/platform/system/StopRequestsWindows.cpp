#include "platform/system/StopRequests.h"

#include <atomic>
#include <cstdlib>

#include <windows.h>

namespace platform {

namespace {

std::atomic<int> gRequests{0};
HANDLE gRequested = nullptr;

// Chosen: Stopping sound-play. Windows calls this on a thread of its own for Ctrl+C, Ctrl+Break
// and the console's closing; the first request sets the event the tool waits on.
BOOL WINAPI OnControl(DWORD) {
    if (gRequests.fetch_add(1) > 0) std::_Exit(1); // the second: the hard way
    ::SetEvent(gRequested);
    return TRUE;
}

} // namespace

void HoldStopRequests() {
    if (gRequested != nullptr) return;
    gRequested = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::SetConsoleCtrlHandler(&OnControl, TRUE);
}

bool WaitForStopRequest(std::chrono::milliseconds time) {
    if (gRequested == nullptr) HoldStopRequests();
    return ::WaitForSingleObject(gRequested, static_cast<DWORD>(time.count())) == WAIT_OBJECT_0;
}

} // namespace platform
