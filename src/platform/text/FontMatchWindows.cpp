#include "platform/text/FontMatch.h"

#include "platform/system/FileSystem.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RegularFile.h"
#include "platform/system/UserFolders.h"
#include "platform/text/FontFace.h"
#include "platform/text/FontRequest.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

struct Candidate {
    std::string file;
    FaceSummary face;
};

// A place fonts are looked for: its faces by family (lower case), and the names it answers for
// other families, best first.
struct FontSource {
    std::map<std::string, std::vector<Candidate>> families;
    std::map<std::string, std::vector<std::string>> aliases;
};

void AddFolder(FontSource& source, const std::string& folder) {
    std::error_code error;
    std::filesystem::directory_iterator it(FilePath(folder), error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string extension = Lower(PathText(it->path().extension()));
        if (extension != ".ttf" && extension != ".otf" && extension != ".ttc") continue;
        const std::string file = PathText(it->path());
        for (FaceSummary& face : FontFace::Describe(file))
            source.families[Lower(face.family)].push_back(Candidate{file, std::move(face)});
    }
}

// The aliases of a folder's fonts.conf, the same file fontconfig reads on Linux: in each
// <alias>, the first <family> is the name asked for and those after it answer it.
void ReadAliases(FontSource& source, const std::string& file) {
    const WholeFile whole = ReadWholeFile(file, 1 << 20);
    if (whole.outcome != WholeFile::Outcome::Read) return;
    const std::string& text = whole.bytes;
    static constexpr std::string_view kOpen = "<family>", kClose = "</family>";
    for (std::size_t at = text.find("<alias"); at != std::string::npos;
         at = text.find("<alias", at)) {
        const std::size_t end = text.find("</alias>", at);
        if (end == std::string::npos) break;
        std::vector<std::string> names;
        for (std::size_t open = text.find(kOpen, at); open != std::string::npos && open < end;
             open = text.find(kOpen, open)) {
            open += kOpen.size();
            const std::size_t close = text.find(kClose, open);
            if (close == std::string::npos || close > end) break;
            names.push_back(Lower(text.substr(open, close - open)));
        }
        if (names.size() >= 2) source.aliases[names.front()].assign(names.begin() + 1, names.end());
        at = end;
    }
}

// Chosen: The system's fonts on Windows. Those of the Fonts folder and of the player's own
// font folder; the generic names go to the faces every Windows has.
FontSource SystemFonts() {
    FontSource source;
    for (const std::string& folder : SystemFontFolders()) AddFolder(source, folder);
    source.aliases["sans-serif"] = {"arial",  "microsoft sans serif", "segoe ui",
                                    "tahoma", "liberation sans",      "dejavu sans"};
    source.aliases["monospace"] = {"courier new", "consolas", "lucida console", "liberation mono",
                                   "dejavu sans mono"};
    return source;
}

} // namespace

class FontMatcher::Impl {
public:
    explicit Impl(const std::string& fontsFolder) {
        std::error_code error;
        if (fontsFolder.empty() || !std::filesystem::is_directory(FilePath(fontsFolder), error))
            return;
        AddFolder(folder_, fontsFolder);
        ReadAliases(folder_, JoinPath(fontsFolder, "fonts.conf"));
    }

    FontFace* Search(const std::vector<std::string>& families, const FontRequest& request,
                     bool mustBeFixed) {
        if (FontFace* face = Query(folder_, families, request, mustBeFixed)) return face;
        // The system's fonts are looked through only when the folder has no answer.
        if (!systemRead_) {
            system_ = SystemFonts();
            systemRead_ = true;
        }
        return Query(system_, families, request, mustBeFixed);
    }

private:
    // The face of the first family (or of a family answering for it) that the source has, the
    // nearest to the request's bold and italic.
    static FontFace* Query(const FontSource& source, const std::vector<std::string>& families,
                           const FontRequest& request, bool mustBeFixed) {
        for (const std::string& family : families) {
            std::vector<std::string> names;
            if (auto alias = source.aliases.find(family); alias != source.aliases.end())
                names = alias->second;
            names.push_back(family);
            for (const std::string& name : names) {
                const auto found = source.families.find(name);
                if (found == source.families.end()) continue;
                const Candidate* best = nullptr;
                int bestScore = -1;
                for (const Candidate& candidate : found->second) {
                    if (mustBeFixed && !candidate.face.fixedPitch) continue;
                    const int score = (candidate.face.bold == request.bold ? 2 : 0) +
                                      (candidate.face.italic == request.italic ? 1 : 0);
                    if (score > bestScore) {
                        best = &candidate;
                        bestScore = score;
                    }
                }
                if (best == nullptr) continue;
                if (FontFace* face = FontFace::Open(best->file, best->face.index)) return face;
            }
        }
        return nullptr;
    }

    FontSource folder_;
    FontSource system_;
    bool systemRead_ = false;
};

FontMatcher::FontMatcher(const std::string& fontsFolder)
    : impl_(std::make_unique<Impl>(fontsFolder)) {}

FontMatcher::~FontMatcher() = default;

FontFace* FontMatcher::Search(const std::vector<std::string>& families, const FontRequest& request,
                              bool mustBeFixed) {
    return impl_->Search(families, request, mustBeFixed);
}

} // namespace platform
