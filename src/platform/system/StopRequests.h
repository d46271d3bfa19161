// Ctrl+C and the system's request to end a program, taken by a program that waits for them
// between steps of its own (the tools that play until stopped).
// Covers: nothing of the original. Behind it: SIGINT and SIGTERM held back and waited for on
// Linux; the console's control handler and an event on Windows.
#pragma once

#include <chrono>

namespace platform {

// Holds the requests back from every thread, so that none is lost on a library's own thread:
// call it first, before any thread starts.
void HoldStopRequests();

// Waits up to `time` for a request to stop; true once one came. After the first, a second
// request ends the program the hard way, should it be stuck.
bool WaitForStopRequest(std::chrono::milliseconds time);

} // namespace platform
