#include "platform/window/MessageBox.h"

#include "platform/runtime/PrintableText.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/window/DisplayExpected.h"
#include "platform/window/MessageBoxWindow.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

bool HaveDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (std::string(driver) == "dummy" || std::string(driver) == "offscreen"))
        return false;
    return DisplayExpected();
}

// Mended: Names that steer the terminal. The copy on standard error has the control bytes of each
// line written as %XX, as a file name in a message may hold an ESC sequence; the message's own
// line breaks stay.
std::string PrintableLines(std::string_view text) {
    std::string out;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        out += PrintableText(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return out;
        out += '\n';
        start = end + 1;
    }
}

} // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) {
    Handler() = std::move(handler);
}

void MessageBoxOk(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s: %s\n", PrintableLines(caption).c_str(), PrintableLines(text).c_str());
    std::fflush(stderr);
    if (Handler()) {
        Handler()(text, caption);
        return;
    }
    // Mended: One message box on every desktop. The windowing library's own box needs the X
    // server's core fonts, runs long texts off the screen and waits for a window manager to give
    // it the keyboard; the game's own box does none of that.
    if (!HaveDisplay()) return;
    try {
        ShowMessageBoxWindow(text, caption);
    } catch (const RuntimeError& error) {
        // Mended: A box that cannot be drawn. On a machine without a single font (or whose
        // display went away) the box itself fails; the message is on standard error already,
        // so say why no box came, and let the program end with its status, not an abort.
        std::fprintf(stderr, "%s: (no message box: %s)\n", caption.c_str(), error.Text().c_str());
        std::fflush(stderr);
    }
}

int RunGuarded(const std::function<void()>& body, const std::string& caption) {
    try {
        body();
        return 0;
    } catch (const RuntimeError& error) {
        MessageBoxOk(error.Text(), caption);
    } catch (const std::exception& error) {
        // Mended: Errors that are not the game's own (memory exhausted, a library failure) are
        // still a message and status 1, never a crash.
        MessageBoxOk(error.what(), caption);
    }
    return 1;
}

} // namespace platform
