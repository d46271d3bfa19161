// Message boxes with an OK button, and the program's last line of defence against errors.
// Covers: MessageBox with an OK button. Behind it: SDL2's message box, or stderr alone without
// a display.
#pragma once

#include "platform/runtime/AppTitle.h"

#include <functional>
#include <string>

namespace platform {

// Shows the text in a box with an OK button and waits for it; the text also goes to stderr,
// which is all that happens where there is no display. Without a caption the box carries the
// program's title, as the runtime's own boxes did.
void MessageBoxOk(const std::string& text, const std::string& caption = kAppTitle);

// Tests replace the box with their own recorder; nullptr puts the real one back.
using MessageBoxHandler = std::function<void(const std::string& text, const std::string& caption)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

// Runs the program's body. An error nothing else caught is shown in a message box (and on
// stderr) and gives exit status 1; a normal end gives 0.
int RunGuarded(const std::function<void()>& body, const std::string& caption = kAppTitle);

} // namespace platform
