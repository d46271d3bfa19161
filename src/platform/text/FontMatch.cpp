#include "platform/text/FontMatch.h"

#include "platform/runtime/RuntimeError.h"
#include "platform/text/FontFace.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

namespace {

constexpr std::uint8_t kFixedPitch = 1; // low bits of lfPitchAndFamily

// Faces that Windows programs name when they want every character the same width. Asking
// fontconfig for them by name alone could give a proportional face when no twin is installed.
constexpr std::array<std::string_view, 8> kFixedFaces = {
    "courier",        "courier new", "fixedsys",  "terminal",
    "lucida console", "consolas",    "monospace", "lucida sans typewriter"};

struct Request {
    std::string name; // lower case
    bool bold = false;
    bool italic = false;
    bool fixed = false;
    auto operator<=>(const Request&) const = default;
};

struct ConfigCloser {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternCloser {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternCloser>;

class Matcher {
public:
    Matcher() : config_(FcInitLoadConfigAndFonts()) {}

    FontMatch Match(const Request& request) {
        if (auto found = cache_.find(request); found != cache_.end()) return found->second;
        FontMatch match = Find(request);
        // A game names a handful of fonts; the bound only guards against a caller inventing
        // names forever.
        if (cache_.size() >= 256) cache_.clear();
        cache_.emplace(request, match);
        return match;
    }

private:
    FontMatch Find(const Request& request) {
        FontFace* face = nullptr;
        const bool knownFixed =
            std::find(kFixedFaces.begin(), kFixedFaces.end(), request.name) != kFixedFaces.end();
        if (request.fixed || knownFixed) {
            if (knownFixed) face = Query({request.name.c_str(), "monospace"}, request, true);
            if (face == nullptr) face = Query({"monospace"}, request, true);
        }
        if (face == nullptr && !request.name.empty())
            face = Query({request.name.c_str(), "sans-serif"}, request, false);
        if (face == nullptr) face = Query({"sans-serif"}, request, false);
        if (face == nullptr)
            throw RuntimeError(kPlatformError, "No scalable font is installed to draw text with.");

        FontMatch match;
        match.face = face;
        match.embolden = request.bold && !face->IsBold();
        match.oblique = request.italic && !face->IsItalic();
        return match;
    }

    // The best face for these families, or nullptr when fontconfig finds nothing usable (or
    // nothing of fixed pitch when `mustBeFixed`).
    FontFace* Query(std::initializer_list<const char*> families, const Request& request,
                    bool mustBeFixed) {
        Pattern pattern(FcPatternCreate());
        if (!pattern) return nullptr;
        for (const char* family : families)
            FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                            request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern.get(), FC_SLANT,
                            request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        if (mustBeFixed) FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
        FcConfigSubstitute(config_.get(), pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());

        FcResult result = FcResultNoMatch;
        Pattern found(FcFontMatch(config_.get(), pattern.get(), &result));
        if (!found) return nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch) return nullptr;
        int index = 0;
        FcPatternGetInteger(found.get(), FC_INDEX, 0, &index);
        FontFace* face = FontFace::Open(reinterpret_cast<const char*>(file), index);
        if (face != nullptr && mustBeFixed && !face->IsFixedPitch()) return nullptr;
        return face;
    }

    std::unique_ptr<FcConfig, ConfigCloser> config_;
    std::map<Request, FontMatch> cache_;
};

} // namespace

FontMatch MatchFont(const LOGFONTA& logFont) {
    static Matcher matcher;
    Request request;
    // The name need not end in a NUL when it fills all 32 bytes.
    const char* name = logFont.lfFaceName;
    request.name.assign(name, std::find(name, name + sizeof logFont.lfFaceName, '\0'));
    for (char& c : request.name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    request.bold = logFont.lfWeight >= 600;
    request.italic = logFont.lfItalic != 0;
    request.fixed = (logFont.lfPitchAndFamily & 3) == kFixedPitch;
    return matcher.Match(request);
}

} // namespace platform
