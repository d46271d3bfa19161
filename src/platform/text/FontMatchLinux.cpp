#include "platform/text/FontMatch.h"

#include "platform/text/FontFace.h"
#include "platform/text/FontRequest.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace platform {

namespace {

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

    FontFace* Search(const std::vector<std::string>& families, const FontRequest& request,
                     bool mustBeFixed) {
        return EachConfig(
            [&](FcConfig* config) { return Query(config, families, request, mustBeFixed); });
    }

private:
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
    static FontFace* Query(FcConfig* config, const std::vector<std::string>& families,
                           const FontRequest& request, bool mustBeFixed) {
        Pattern pattern(FcPatternCreate());
        if (!pattern) return nullptr;
        for (const std::string& family : families)
            FcPatternAddString(pattern.get(), FC_FAMILY,
                               reinterpret_cast<const FcChar8*>(family.c_str()));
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
};

FontMatcher::FontMatcher(const std::string& fontsFolder)
    : impl_(std::make_unique<Impl>(fontsFolder)) {}

FontMatcher::~FontMatcher() = default;

FontFace* FontMatcher::Search(const std::vector<std::string>& families, const FontRequest& request,
                              bool mustBeFixed) {
    return impl_->Search(families, request, mustBeFixed);
}

} // namespace platform
