/*
 * Keeps one callback for an atexit handler, which runs it once and ends the process with status 1;
 * with none set, exit() goes on as usual.
 */
#include "platform/system/ExitGuard.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace platform {

namespace {

std::function<void()>* gLastWords = nullptr;

void AtExit() {
    if (gLastWords == nullptr || !*gLastWords) return;
    const std::function<void()> lastWords = *gLastWords;
    *gLastWords = nullptr;
    try {
        lastWords();
    } catch (...) {
        // Nothing more can be done on the way out.
    }
    std::fflush(nullptr);
    ::_exit(1);
}

} // namespace

void SetExitGuard(std::function<void()> lastWords) {
    static std::function<void()> slot;
    // Registered after slot is built, so at exit the handler runs before slot is destroyed.
    static const bool registered = std::atexit(AtExit) == 0;
    (void)registered;
    slot = std::move(lastWords);
    gLastWords = &slot;
}

void ClearExitGuard() {
    if (gLastWords != nullptr) *gLastWords = nullptr;
}

} // namespace platform
