// Finding the installed face that stands in for a Windows font description. On Linux fontconfig
// does the choosing: its metric aliases turn the Windows core faces into their metric-compatible
// Liberation twins ("Arial" bold is Liberation Sans Bold), so texts keep their Windows widths.
// On Windows the search is our own, through the same folder, its fonts.conf's aliases and then
// the system's font folders.
#pragma once

#include "platform/gdi/Gdi.h"

#include "platform/text/FontRequest.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class FontFace;

struct FontMatch {
    FontFace* face = nullptr;
    // Bold or italic was asked for but the face found has neither; FreeType thickens or slants
    // the outlines instead so the text still looks as the game meant it.
    bool embolden = false;
    bool oblique = false;
};

// Finds faces for font descriptions, looking first among the fonts of one folder (when it has
// any) and then among the system's.
class FontMatcher {
public:
    // `fontsFolder`: font files and a fonts.conf with the aliases that name them (Arial, say, to
    // the folder's sans face); empty or missing for the system's fonts only.
    explicit FontMatcher(const std::string& fontsFolder);
    ~FontMatcher();
    FontMatcher(const FontMatcher&) = delete;
    FontMatcher& operator=(const FontMatcher&) = delete;

    FontMatch Match(const LOGFONTA& logFont);

private:
    // The face of the first of these families (or of a family standing in for one) that the
    // folder has, else the system; nearest to the request's bold and italic, and of fixed pitch
    // when `mustBeFixed`. nullptr when neither has one. Each system's own search.
    FontFace* Search(const std::vector<std::string>& families, const FontRequest& request,
                     bool mustBeFixed);

    class Impl;
    std::unique_ptr<Impl> impl_;
    std::map<FontRequest, FontMatch> cache_;
};

// Chosen: Font matching. By face name, weight (600 and above is bold), italic and fixed pitch.
// An unknown or empty name gives the system's sans face; it throws RuntimeError only when no
// scalable font is installed at all. Results are remembered, so the steady state costs one map
// look-up.
// Added: Fonts that travel with the game. The fonts/ folder beside the program comes first, so
// that a release draws its texts alike on every machine, whatever fonts it has or lacks.
FontMatch MatchFont(const LOGFONTA& logFont);

} // namespace platform
