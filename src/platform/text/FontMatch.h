// Finding the installed face that stands in for a Windows font description. fontconfig does
// the choosing: its metric aliases turn the Windows core faces into their metric-compatible
// Liberation twins ("Arial" bold is Liberation Sans Bold), so texts keep their Windows widths.
#pragma once

#include "platform/gdi/Gdi.h"

namespace platform {

class FontFace;

struct FontMatch {
    FontFace* face = nullptr;
    // Bold or italic was asked for but the face found has neither; FreeType thickens or slants
    // the outlines instead so the text still looks as the game meant it.
    bool embolden = false;
    bool oblique = false;
};

// Chosen: Font matching. By face name, weight (600 and above is bold), italic and fixed pitch.
// An unknown or empty name gives the system's sans face; it throws RuntimeError only when no
// scalable font is installed at all. Results are remembered, so the steady state costs one map
// look-up.
FontMatch MatchFont(const LOGFONTA& logFont);

} // namespace platform
