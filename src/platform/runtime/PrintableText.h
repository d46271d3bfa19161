// Names and lines from files that a player or another maker brings, made safe to print where a
// terminal shows them: no byte of them may move the cursor, clear the screen or set a title.
// Covers: nothing of the original (its messages went to boxes). Behind it: no library.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The text with every control character (C0, DEL, and C1 whether UTF-8 encodes it or it stands
// alone as one byte, 0x9B among them) and every byte that is not part of valid UTF-8 written as
// %XX; valid UTF-8 letters, "%" among them, pass as they are. It is for reading, not for reading
// back: a name that holds "%0A" itself prints alike.
std::string PrintableText(std::string_view text);

} // namespace platform
