#include "platform/text/FontMatch.h"

#include "platform/runtime/RuntimeError.h"
#include "platform/text/FontFace.h"
#include "platform/text/FontRequest.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace platform {

namespace {

using Request = FontRequest;

struct ConfigCloser {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternCloser {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternCloser>;

using Config = std::unique_ptr<FcConfig, ConfigCloser>;

// A configuration of the folder's fonts alone, with its fonts.conf's aliases; none when the
// folder has no font fontconfig can read.
Config FolderConfig(const std::string& folder) {
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) return nullptr;
    Config config(FcConfigCreate());
    if (!config) return nullptr;
    const std::string aliases = (std::filesystem::path(folder) / "fonts.conf").string();
    if (std::filesystem::is_regular_file(aliases, error))
        FcConfigParseAndLoad(config.get(), reinterpret_cast<const FcChar8*>(aliases.c_str()),
                             FcTrue);
    if (!FcConfigAppFontAddDir(config.get(), reinterpret_cast<const FcChar8*>(folder.c_str())))
        return nullptr;
    const FcFontSet* fonts = FcConfigGetFonts(config.get(), FcSetApplication);
    if (fonts == nullptr || fonts->nfont == 0) return nullptr;
    return config;
}

} // namespace

class FontMatcher::Impl {
public:
    explicit Impl(const std::string& fontsFolder) : folder_(FolderConfig(fontsFolder)) {}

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
        const bool knownFixed =
            std::find(kFixedFaces.begin(), kFixedFaces.end(), request.name) != kFixedFaces.end();
        FontFace* face = nullptr;
        // Every step asks the folder first and the system second, so that a folder without a
        // fixed-pitch face does not answer a fixed-pitch request with a proportional one.
        if (request.fixed || knownFixed)
            face = EachConfig([&](FcConfig* config) {
                FontFace* fixed = nullptr;
                if (knownFixed)
                    fixed = Query(config, {request.name.c_str(), "monospace"}, request, true);
                return fixed != nullptr ? fixed : Query(config, {"monospace"}, request, true);
            });
        if (face == nullptr && !request.name.empty())
            face = EachConfig([&](FcConfig* config) {
                return Query(config, {request.name.c_str(), "sans-serif"}, request, false);
            });
        if (face == nullptr)
            face = EachConfig(
                [&](FcConfig* config) { return Query(config, {"sans-serif"}, request, false); });
        if (face == nullptr)
            throw RuntimeError(kPlatformError, "No scalable font is installed to draw text with.");

        FontMatch match;
        match.face = face;
        match.embolden = request.bold && !face->IsBold();
        match.oblique = request.italic && !face->IsItalic();
        return match;
    }

    // The first face `query` finds in the folder's configuration, then in the system's. The
    // system's is read only when needed: a machine with no fontconfig set-up at all then warns
    // about nothing while the folder serves.
    template <typename Query> FontFace* EachConfig(const Query& query) {
        if (folder_)
            if (FontFace* face = query(folder_.get())) return face;
        if (!system_) system_.reset(FcInitLoadConfigAndFonts());
        return system_ ? query(system_.get()) : nullptr;
    }

    // The best face for these families, or nullptr when fontconfig finds nothing usable (or
    // nothing of fixed pitch when `mustBeFixed`).
    static FontFace* Query(FcConfig* config, std::initializer_list<const char*> families,
                           const Request& request, bool mustBeFixed) {
        Pattern pattern(FcPatternCreate());
        if (!pattern) return nullptr;
        for (const char* family : families)
            FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                            request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern.get(), FC_SLANT,
                            request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        if (mustBeFixed) FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
        FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());

        FcResult result = FcResultNoMatch;
        Pattern found(FcFontMatch(config, pattern.get(), &result));
        if (!found) return nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch) return nullptr;
        int index = 0;
        FcPatternGetInteger(found.get(), FC_INDEX, 0, &index);
        FontFace* face = FontFace::Open(reinterpret_cast<const char*>(file), index);
        if (face != nullptr && mustBeFixed && !face->IsFixedPitch()) return nullptr;
        return face;
    }

    Config folder_;
    Config system_;
    std::map<Request, FontMatch> cache_;
};

FontMatcher::FontMatcher(const std::string& fontsFolder)
    : impl_(std::make_unique<Impl>(fontsFolder)) {}

FontMatcher::~FontMatcher() = default;

FontMatch FontMatcher::Match(const LOGFONTA& logFont) {
    return impl_->Match(RequestOf(logFont));
}

} // namespace platform
