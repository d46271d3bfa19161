// The font of a form, as a form's designer sets it: a face name, a size in points, bold and
// italic. The game's hidden measuring form holds one; its texts are drawn from the LOGFONT it
// turns into and measured with it.
#pragma once

#include "platform/gdi/Gdi.h"

#include <string>
#include <string_view>

namespace platform {

struct FormFont {
    // What a new form starts with on Windows.
    std::string name = "MS Sans Serif";
    double size = 8.25; // points
    bool bold = false;
    bool italic = false;

    // The description GDI would create for this font on a screen of 96 pixels per inch.
    LOGFONTA LogFont() const;

    // Pixels taken by the text in this font: the widest of its lines, and the cell height
    // times the number of lines (at least one). Lines break at CR, LF and CR LF.
    int TextWidth(std::string_view text) const;
    int TextHeight(std::string_view text) const;
};

} // namespace platform
