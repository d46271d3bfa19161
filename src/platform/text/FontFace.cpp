/*
 * Opens font files through one FreeType library shared by the process and measures their faces.
 * Open looks in a map keyed by file and index; on a miss it hands the opened face to a FontFace,
 * which closes it, and stores the result so that later calls get the same pointer. The constructor
 * copies metrics, style and a glyph table out of the face. Describe shares the library but not the
 * map, and closes each face before the next.
 */
#include "platform/text/FontFace.h"

#include "platform/runtime/Cp1252.h"
#include "platform/system/RegularFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <map>
#include <utility>

namespace platform {

namespace {

struct LibraryCloser {
    void operator()(FT_LibraryRec_* library) const { FT_Done_FreeType(library); }
};

// The FreeType library and every face opened with it. The faces are declared after the
// library so they are closed before it at exit.
struct FaceStore {
    FaceStore() {
        FT_Library handle = nullptr;
        // If FreeType fails to start, library stays null: Open then stores nullptr and Describe
        // returns an empty list.
        if (FT_Init_FreeType(&handle) == 0) library.reset(handle);
    }

    std::unique_ptr<FT_LibraryRec_, LibraryCloser> library;
    // A file that failed to open is remembered as nullptr, so it is not retried on every text.
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces;
};

FaceStore& Store() {
    static FaceStore store;
    return store;
}

} // namespace

void FontFace::Closer::operator()(FT_FaceRec_* face) const {
    FT_Done_Face(face);
}

FontFace* FontFace::Open(const std::string& file, int index) {
    FaceStore& store = Store();
    auto key = std::make_pair(file, index);
    // The path is compared as spelled, so two spellings of one file open two faces.
    if (auto found = store.faces.find(key); found != store.faces.end()) return found->second.get();

    std::unique_ptr<FontFace> opened;
    FT_Face face = nullptr;
    // A face named as a pipe would hold FreeType's opening of it for ever: none is found.
    const bool regular = OpenRegularFile(file).file != nullptr;
    if (regular && store.library &&
        FT_New_Face(store.library.get(), file.c_str(), index, &face) == 0) {
        if (FT_IS_SCALABLE(face) && face->units_per_EM > 0)
            opened = std::make_unique<FontFace>(face, file);
        else
            FT_Done_Face(face);
    }
    return store.faces.emplace(std::move(key), std::move(opened)).first->second.get();
}

std::vector<FaceSummary> FontFace::Describe(const std::string& file) {
    std::vector<FaceSummary> faces;
    FaceStore& store = Store();
    if (!store.library || OpenRegularFile(file).file == nullptr) return faces;
    // The face count is known only once a face is open, so count starts at 1 to let index 0
    // through; a file of three faces then runs 0 to 2.
    for (FT_Long index = 0, count = 1; index < count && index < 256; ++index) {
        FT_Face face = nullptr;
        if (FT_New_Face(store.library.get(), file.c_str(), index, &face) != 0) break;
        count = face->num_faces;
        if (FT_IS_SCALABLE(face) && face->units_per_EM > 0 && face->family_name != nullptr) {
            const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
            if (os2 != nullptr && os2->version == 0xFFFF) os2 = nullptr;
            FaceSummary summary;
            summary.index = static_cast<int>(index);
            summary.family = face->family_name;
            // The same test as in the constructor, so a face chosen by its summary reports the
            // same IsBold once opened: 600 is bold, 500 is not.
            summary.bold = os2 != nullptr ? os2->usWeightClass >= 600
                                          : (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
            summary.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
            summary.fixedPitch = FT_IS_FIXED_WIDTH(face);
            faces.push_back(std::move(summary));
        }
        FT_Done_Face(face);
    }
    return faces;
}

FontFace::FontFace(FT_FaceRec_* face, std::string file) : face_(face), file_(std::move(file)) {
    unitsPerEm_ = face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a font without an OS/2 table by version 0xFFFF.
    if (os2 != nullptr && os2->version == 0xFFFF) os2 = nullptr;

    if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
        cellAscent_ = os2->usWinAscent;
        cellDescent_ = os2->usWinDescent;
    } else if (face->ascender - face->descender > 0) {
        // FreeType's descender is normally negative, below the baseline, so its sign is turned:
        // 1900 and -500 give a cell of 1900 + 500.
        cellAscent_ = face->ascender;
        cellDescent_ = -face->descender;
    } else {
        // With no usable heights the em is split about four to one; taking the descent as the
        // remainder keeps the sum exact: 2048 gives 1638 and 410.
        cellAscent_ = unitsPerEm_ * 4 / 5;
        cellDescent_ = unitsPerEm_ - cellAscent_;
    }
    averageWidth_ = os2 != nullptr && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : unitsPerEm_ / 2;

    bold_ = os2 != nullptr ? os2->usWeightClass >= 600 : (face->style_flags & FT_STYLE_FLAG_BOLD);
    italic_ = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    fixedPitch_ = FT_IS_FIXED_WIDTH(face);

    // The counter is an int, since an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int c = 0; c < 256; ++c)
        ansiGlyphs_[static_cast<std::size_t>(c)] =
            FT_Get_Char_Index(face, Cp1252ToUnicode(static_cast<unsigned char>(c)));
}

FontFace::~FontFace() = default;

std::string FontFace::FamilyName() const {
    return face_->family_name != nullptr ? face_->family_name : "";
}

std::string FontFace::StyleName() const {
    return face_->style_name != nullptr ? face_->style_name : "";
}

} // namespace platform
