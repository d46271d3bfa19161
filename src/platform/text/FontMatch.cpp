#include "platform/text/FontMatch.h"

#include "platform/runtime/RuntimeError.h"
#include "platform/system/ProgramFolder.h"
#include "platform/text/FontFace.h"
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

FontMatch FontMatcher::Match(const LOGFONTA& logFont) {
    const FontRequest request = RequestOf(logFont);
    if (auto found = cache_.find(request); found != cache_.end()) return found->second;
    const bool knownFixed =
        std::find(kFixedFaces.begin(), kFixedFaces.end(), request.name) != kFixedFaces.end();
    FontFace* face = nullptr;
    // Every step asks the folder first and the system second, so that a folder without a
    // fixed-pitch face does not answer a fixed-pitch request with a proportional one.
    if (request.fixed || knownFixed) {
        if (knownFixed) face = Search({request.name, "monospace"}, request, true);
        if (face == nullptr) face = Search({"monospace"}, request, true);
    }
    if (face == nullptr && !request.name.empty())
        face = Search({request.name, "sans-serif"}, request, false);
    if (face == nullptr) face = Search({"sans-serif"}, request, false);
    if (face == nullptr)
        throw RuntimeError(kPlatformError, "No scalable font is installed to draw text with.");

    FontMatch match;
    match.face = face;
    match.embolden = request.bold && !face->IsBold();
    match.oblique = request.italic && !face->IsItalic();
    // A game names a handful of fonts; the bound only guards against a caller inventing names
    // forever.
    if (cache_.size() >= 256) cache_.clear();
    cache_.emplace(request, match);
    return match;
}

FontMatch MatchFont(const LOGFONTA& logFont) {
    static FontMatcher matcher(JoinPath(ProgramFolder(), "fonts"));
    return matcher.Match(logFont);
}

} // namespace platform
