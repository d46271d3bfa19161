// One face of a font file, opened with FreeType the first time any font asks for it and kept
// for the rest of the process: the game creates and deletes its fonts on every text it draws,
// and reopening a file each time would cost more than drawing the text.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;

namespace platform {

// One face of a font file as a search sees it.
struct FaceSummary {
    int index = 0;
    std::string family;
    bool bold = false;
    bool italic = false;
    bool fixedPitch = false;
};

class FontFace {
public:
    // The scalable faces of a font file, each looked at and closed again: for a search that
    // looks through many files and opens one. Empty for a file that is no font.
    static std::vector<FaceSummary> Describe(const std::string& file);

    // The face at `index` in `file`, or nullptr when FreeType cannot open it or it has no
    // outlines (outlines are what lets any size, slant and rotation be drawn). The face lives
    // until the process ends.
    static FontFace* Open(const std::string& file, int index);

    FontFace(FT_FaceRec_* face, std::string file);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    FT_FaceRec_* Handle() const { return face_.get(); }
    const std::string& File() const { return file_; }
    std::string FamilyName() const;
    std::string StyleName() const;

    // Font units. The cell is what Windows calls ascent + descent: the usWinAscent and
    // usWinDescent of the OS/2 table, which are the values GDI's line heights come from.
    int UnitsPerEm() const { return unitsPerEm_; }
    int CellAscent() const { return cellAscent_; }
    int CellDescent() const { return cellDescent_; }
    int AverageWidth() const { return averageWidth_; }

    bool IsBold() const { return bold_; }
    bool IsItalic() const { return italic_; }
    bool IsFixedPitch() const { return fixedPitch_; }

    // The glyph of an ANSI (Windows-1252) character; 0, the missing-glyph box, when the face
    // has none.
    std::uint32_t AnsiGlyph(unsigned char character) const { return ansiGlyphs_[character]; }

private:
    struct Closer {
        void operator()(FT_FaceRec_* face) const;
    };
    std::unique_ptr<FT_FaceRec_, Closer> face_;
    std::string file_;
    int unitsPerEm_ = 0;
    int cellAscent_ = 0;
    int cellDescent_ = 0;
    int averageWidth_ = 0;
    bool bold_ = false;
    bool italic_ = false;
    bool fixedPitch_ = false;
    std::array<std::uint32_t, 256> ansiGlyphs_{};
};

} // namespace platform
