#include "platform/text/FontMatch.h"

#include "platform/runtime/RuntimeError.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RegularFile.h"
#include "platform/text/FontFace.h"
#include "platform/text/FontRequest.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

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

std::string KnownFolder(const KNOWNFOLDERID& id) {
    PWSTR path = nullptr;
    std::string folder;
    if (::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK)
        folder = PathText(std::filesystem::path(path));
    ::CoTaskMemFree(path);
    return folder;
}

// Chosen: The system's fonts on Windows. Those of the Fonts folder and of the player's own
// font folder; the generic names go to the faces every Windows has.
FontSource SystemFonts() {
    FontSource source;
    std::string fonts = KnownFolder(FOLDERID_Fonts);
    if (fonts.empty()) {
        wchar_t windows[MAX_PATH] = {};
        const UINT length = ::GetWindowsDirectoryW(windows, MAX_PATH);
        if (length > 0 && length < MAX_PATH)
            fonts = JoinPath(PathText(std::filesystem::path(windows)), "Fonts");
    }
    if (!fonts.empty()) AddFolder(source, fonts);
    const std::string local = KnownFolder(FOLDERID_LocalAppData);
    if (!local.empty()) AddFolder(source, JoinPath(local, "Microsoft\\Windows\\Fonts"));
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

    FontMatch Match(const FontRequest& request) {
        if (auto found = cache_.find(request); found != cache_.end()) return found->second;
        FontMatch match = Find(request);
        // A game names a handful of fonts; the bound only guards against a caller inventing
        // names forever.
        if (cache_.size() >= 256) cache_.clear();
        cache_.emplace(request, match);
        return match;
    }

private:
    // The same steps as on Linux: a fixed-pitch face for a fixed-pitch request, then the name,
    // then the sans face; each step asks the folder first and the system second.
    FontMatch Find(const FontRequest& request) {
        const bool knownFixed =
            std::find(kFixedFaces.begin(), kFixedFaces.end(), request.name) != kFixedFaces.end();
        FontFace* face = nullptr;
        if (request.fixed || knownFixed) {
            if (knownFixed) face = Each({request.name, "monospace"}, request, true);
            if (face == nullptr) face = Each({"monospace"}, request, true);
        }
        if (face == nullptr && !request.name.empty())
            face = Each({request.name, "sans-serif"}, request, false);
        if (face == nullptr) face = Each({"sans-serif"}, request, false);
        if (face == nullptr)
            throw RuntimeError(kPlatformError, "No scalable font is installed to draw text with.");
        FontMatch match;
        match.face = face;
        match.embolden = request.bold && !face->IsBold();
        match.oblique = request.italic && !face->IsItalic();
        return match;
    }

    FontFace* Each(std::initializer_list<std::string> families, const FontRequest& request,
                   bool mustBeFixed) {
        if (FontFace* face = Query(folder_, families, request, mustBeFixed)) return face;
        // The system's fonts are looked through only when the folder has no answer.
        if (!systemRead_) {
            system_ = SystemFonts();
            systemRead_ = true;
        }
        return Query(system_, families, request, mustBeFixed);
    }

    // The face of the first family (or of a family answering for it) that the source has, the
    // nearest to the request's bold and italic.
    static FontFace* Query(const FontSource& source, std::initializer_list<std::string> families,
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
    std::map<FontRequest, FontMatch> cache_;
};

FontMatcher::FontMatcher(const std::string& fontsFolder)
    : impl_(std::make_unique<Impl>(fontsFolder)) {}

FontMatcher::~FontMatcher() = default;

FontMatch FontMatcher::Match(const LOGFONTA& logFont) {
    return impl_->Match(RequestOf(logFont));
}

} // namespace platform
