#include "platform/text/FontMatch.h"

#include "platform/system/ProgramFolder.h"
#include "platform/text/FontRequest.h"

#include <algorithm>

namespace platform {

namespace {
constexpr std::uint8_t kFixedPitch = 1; // low bits of lfPitchAndFamily
} // namespace

FontRequest RequestOf(const LOGFONTA& logFont) {
    FontRequest request;
    // The name need not end in a NUL when it fills all 32 bytes.
    const char* name = logFont.lfFaceName;
    request.name.assign(name, std::find(name, name + sizeof logFont.lfFaceName, '\0'));
    for (char& c : request.name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    request.bold = logFont.lfWeight >= 600;
    request.italic = logFont.lfItalic != 0;
    request.fixed = (logFont.lfPitchAndFamily & 3) == kFixedPitch;
    return request;
}

FontMatch MatchFont(const LOGFONTA& logFont) {
    static FontMatcher matcher(JoinPath(ProgramFolder(), "fonts"));
    return matcher.Match(logFont);
}

} // namespace platform
