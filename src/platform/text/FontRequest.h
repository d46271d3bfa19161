// What a font description asks for, as both systems' font searches take it.
#pragma once

#include "platform/gdi/Gdi.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Faces that Windows programs name when they want every character the same width. Asking for
// them by name alone could give a proportional face when no twin is installed.
inline constexpr std::array<std::string_view, 8> kFixedFaces = {
    "courier",        "courier new", "fixedsys",  "terminal",
    "lucida console", "consolas",    "monospace", "lucida sans typewriter"};

struct FontRequest {
    std::string name; // lower case
    bool bold = false;
    bool italic = false;
    bool fixed = false;
    auto operator<=>(const FontRequest&) const = default;
};

// The request a Windows font description makes: its name in lower case, bold from weight 600
// up, italic, and fixed pitch.
FontRequest RequestOf(const LOGFONTA& logFont);

} // namespace platform
