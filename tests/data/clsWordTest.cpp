// The bitmap word font: the layout rules, reading the metrics file, drawing onto a context and into
// a new sprite, and fonts made from system fonts the way the word-font tool makes them.
#include "data/clsWord.h"

#include "graphics/SpriteTestSupport.h"
#include "graphics/kelSprite3.h"
#include "graphics/modGraphic.h"
#include "platform/runtime/Rounding.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/window/Form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace platform;
using game::clsWord;
using game::kelSprite3;
using game::WordGlyph;
using testing_support::Backdrop;
using testing_support::Canvas;
using testing_support::PictureFolder;

namespace game {
// googletest finds this by argument-dependent lookup, so it has to stand in the namespace of
// WordGlyph; in the unnamed one below, failure messages would not use it.
void PrintTo(const WordGlyph& g, std::ostream* os) {
    *os << "{'" << static_cast<char>(g.Code) << "', " << g.X << ", " << g.Y << "}";
}
} // namespace game

namespace {

// A font of cells 10 wide and 20 high whose glyphs are solid blocks, one colour a character, as
// wide as the character's width and centred in the cell as the layout expects; the top and
// bottom rows stay black (see-through).
constexpr int kCell = 10, kHeight = 20;
// The odd widths leave half a pixel when centred, so they exercise rounding to even: 'a' gives (10
// - 5) / 2 = 2.5 -> 2, 'b' 1.5 -> 2 and 'c' 3.5 -> 4. Characters not listed count as width 0.
const std::map<int, int> kWidths = {
    {' ', 10}, {'A', 10}, {'B', 8}, {'a', 5}, {'b', 7}, {'c', 3},
};

int WidthOf(int code) {
    const auto found = kWidths.find(code);
    return found == kWidths.end() ? 0 : found->second;
}

// Columns left blank before a glyph in its cell. This must round like the layout, which subtracts
// the same offset from a glyph's place; otherwise the expected pixels shift by one column.
int OffsetOf(int code) {
    return WidthOf(code) < kCell ? RoundEven((kCell - WidthOf(code)) / 2.0) : 0;
}

// Over the strip's codes 33 to 122 red runs from 73 to 162, so no glyph is black, which means
// see-through, and no two share a colour. 'A' (65) gives (105, 185, 75).
COLORREF GlyphColour(int code) {
    return RGB(40 + code, 250 - code, 7 * code % 200 + 20);
}

// The strip's pixel (x, y).
COLORREF StripPixel(int x, int y) {
    // Cells start at code 33, so the space has none: x = 325 is cell 32, code 65 ('A'), column 5.
    const int code = 33 + x / kCell, u = x % kCell;
    if (y < 2 || y >= kHeight - 2) return 0;
    // Coloured columns run from the offset up to but not including offset + width: 4 to 6 for 'c'.
    // A width of 0 leaves the cell black.
    if (u < OffsetOf(code) || u >= OffsetOf(code) + WidthOf(code)) return 0;
    return GlyphColour(code);
}

std::string Metrics(const std::map<int, int>& widths) {
    std::string text = "<CHARACTERS>\r\n";
    for (const auto& [code, width] : widths)
        text += "\t<ASCII>" + std::to_string(code) + "</ASCII><CHR>" +
                std::string(1, static_cast<char>(code)) + "</CHR><WIDTH>" + std::to_string(width) +
                "</WIDTH>\r\n";
    return text + "</CHARACTERS>\r\n";
}

// Fixture that puts a generated strip and a metrics text side by side under one base path, which
// Initialize takes without an extension. The helpers work on the shared word, so Load or
// Initialize has to come before Layout.
class WordFont : public testing::Test {
protected:
    // Writes the strip and the metrics text as a font and returns its base path.
    std::string Font(const std::string& name, const std::string& metrics, int height = kHeight,
                     int width = 90 * kCell) {
        const std::string gif = pictures.Write(name + ".gif", width, height, StripPixel);
        const std::string base = gif.substr(0, gif.size() - 4);
        // Binary mode keeps the line ends as given, and the temporary stream closes here, before a
        // test reads the file.
        std::ofstream(base + ".txt", std::ios::binary) << metrics;
        return base;
    }
    void Load(const std::string& metrics = Metrics(kWidths)) {
        word.Initialize(Font("font", metrics), 0);
    }
    std::vector<WordGlyph> Layout(const std::string& text) {
        word.LayoutText(text);
        return {word.Glyphs().begin(), word.Glyphs().end()};
    }
    std::string Folder() const {
        return std::filesystem::path(pictures.Write("probe.gif", 1, 1, StripPixel))
            .parent_path()
            .string();
    }

    PictureFolder pictures;
    clsWord word;
};

// --- Layout -------------------------------------------------------------------------------

TEST_F(WordFont, LayoutFollowsTheSpacingRules) {
    // A glyph's X is the pen minus its offset in the cell, and a line's width is the last pen plus
    // the last glyph's full width. For "ab" the pen moves by 0.8 * 5 = 4, so b lies at 4 - 2 = 2
    // and the line is 4 + 7 = 11 wide. Across a space the letters on both sides choose the
    // factors: "A B" gives 10 + 1.5 * 10 = 25, minus 1 = 24, while "A b" gives 8 + 6.5 = 14.5 ->
    // 14, minus 2 = 12.
    Load();
    struct Case {
        const char* what;
        const char* text;
        std::vector<WordGlyph> glyphs;
        int width, height;
    } cases[] = {
        {"two capitals advance by the first's width", "AB", {{'A', 0, 0}, {'B', 9, 0}}, 18, 20},
        {"any other pair by 0.8 of it, offset 2.5 -> 2", "ab", {{'a', -2, 0}, {'b', 2, 0}}, 11, 20},
        {"capital then small letter", "Ab", {{'A', 0, 0}, {'b', 6, 0}}, 15, 20},
        {"A space B: 1.5 spaces", "A B", {{'A', 0, 0}, {'B', 24, 0}}, 33, 20},
        {"a space B: 0.55 spaces, 9.5 -> 10", "a B", {{'a', -2, 0}, {'B', 9, 0}}, 18, 20},
        {"A space b: 0.65 spaces, 14.5 -> 14", "A b", {{'A', 0, 0}, {'b', 12, 0}}, 21, 20},
        {"a space b: 0.7 spaces", "a b", {{'a', -2, 0}, {'b', 9, 0}}, 18, 20},
        {"several spaces count as one", "a   b", {{'a', -2, 0}, {'b', 9, 0}}, 18, 20},
        {"spaces at the ends vanish", "  a b  ", {{'a', -2, 0}, {'b', 9, 0}}, 18, 20},
        {"offset 3.5 -> 4", "c", {{'c', -4, 0}}, 3, 20},
        {"tabs, line feeds and other codes are ignored",
         "a\t\xC3\xA9{b",
         {{'a', -2, 0}, {'b', 2, 0}},
         11,
         20},
        {"CR: 0.9 cells lower, back to 0",
         "ab\rc",
         {{'a', -2, 0}, {'b', 2, 0}, {'c', -4, 18}},
         11,
         38},
        {"CR LF breaks once", "ab\r\nc", {{'a', -2, 0}, {'b', 2, 0}, {'c', -4, 18}}, 11, 38},
        {"the widest line counts", "c\rAB", {{'c', -4, 0}, {'A', 0, 18}, {'B', 9, 18}}, 18, 38},
        {"a space before a break vanishes", "a \rb", {{'a', -2, 0}, {'b', -2, 18}}, 7, 38},
        {"two breaks", "a\r\rb", {{'a', -2, 0}, {'b', -2, 36}}, 7, 56},
        {"empty text", "", {}, 0, 0},
        {"spaces only", "   ", {}, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Layout(c.text), c.glyphs);
        const std::array<std::int32_t, 3> info = word.TextInfo(c.text);
        // Slot 0 is 0 in every case; 1 and 2 hold width and height. "ab\rc" is 18 + 20 = 38 high:
        // the second line's top plus a whole cell.
        EXPECT_EQ(info[0], 0);
        EXPECT_EQ(info[1], c.width);
        EXPECT_EQ(info[2], c.height);
    }
}

TEST_F(WordFont, ALineBreakAdvancesByNineTenthsOfTheCellRoundedToEven) {
    // 0.9 * 25 = 22.5 rounds down to the even 22, and the height adds a whole cell: 22 + 25 = 47.
    word.Initialize(Font("tall", Metrics(kWidths), 25), 0);
    EXPECT_EQ(Layout("a\rb").back().Y, 22); // 22.5
    EXPECT_EQ(word.TextInfo("a\rb")[2], 47);
}

// The cell is the strip's width / 90 rounded, halves to even; a glyph 4 wide sits in the middle
// of its cell, offset by half the room left, so its place shows the cell width.
TEST_F(WordFont, TheCellIsTheStripsWidthOverNinetyRounded) {
    // 855 / 90 = 9.5 and 945 / 90 = 10.5 both round to 10, while 850 gives 9.44 -> 9 and 950 gives
    // 10.56 -> 11. Cells of 9, 10 and 11 put the glyph at -2, -3 and -4, so a wrong cell shows.
    struct Case {
        int stripWidth, cell;
    } cases[] = {{899, 10}, {855, 10}, {945, 10}, {850, 9}, {950, 11}, {900, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stripWidth);
        clsWord font;
        font.Initialize(
            Font("w" + std::to_string(c.stripWidth), Metrics({{'d', 4}}), kHeight, c.stripWidth),
            0);
        font.LayoutText("d");
        ASSERT_EQ(font.Glyphs().size(), 1u);
        EXPECT_EQ(font.Glyphs()[0].X, -RoundEven((c.cell - 4) / 2.0));
    }
}

// After a space the whole x + f × space width is rounded, not f × space width alone: with x odd
// and f × 10 ending in a half the two differ.
TEST_F(WordFont, TheGapAfterASpaceIsRoundedTogetherWithX) {
    word.Initialize(Font("gap", Metrics({{' ', 10}, {'B', 8}, {'b', 7}, {'D', 9}, {'d', 4}})), 0);
    struct Case {
        const char* text;
        std::vector<WordGlyph> glyphs;
        int width;
    } cases[] = {
        // d advances 3 (3.2); 3 + 5.5 = 8.5 -> 8 (3 + 6 would be 9); B is offset 1.
        {"d B", {{'d', -3, 0}, {'B', 7, 0}}, 16},
        // D advances 7 (7.2); 7 + 6.5 = 13.5 -> 14 (7 + 6 would be 13); b is offset 2 (1.5).
        {"D b", {{'D', 0, 0}, {'b', 12, 0}}, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Layout(c.text), c.glyphs);
        EXPECT_EQ(word.TextInfo(c.text)[1], c.width);
    }
}

TEST_F(WordFont, OnlyTheFirst2000GlyphsAreLaidOut) {
    Load();
    // Each 'a' advances 4, so glyph 2000 has its pen at 4 * 1999 = 7996 and X at 7994, and the
    // width is 7996 + 5 = 8001. The break and the 500 b's lie past the limit and must change
    // neither list nor size.
    const std::string text = std::string(2000, 'a') + "\r" + std::string(500, 'b');
    const std::vector<WordGlyph> glyphs = Layout(text);
    ASSERT_EQ(glyphs.size(), 2000u);
    EXPECT_EQ(glyphs.back(), (WordGlyph{'a', 4 * 1999 - 2, 0}));
    const std::array<std::int32_t, 3> info = word.TextInfo(text);
    EXPECT_EQ(info[1], 4 * 1999 + 5);
    EXPECT_EQ(info[2], 20); // the break after the last glyph is ignored too
}

// --- Metrics files ------------------------------------------------------------------------

TEST_F(WordFont, MetricsCountOnlyNumbersInRangeInsideAnOutermostCharactersElement) {
    // The width of the text "a" is the width read for code 97, and 0 means none was accepted. 6.5
    // rounds to 6, and 40000 is above 32767. 353 is 256 + 97, so cutting it to 8 bits would land
    // on 'a' and replace its 6 by 9; a refused ASCII therefore has to drop the WIDTH that follows
    // too.
    struct Case {
        const char* what;
        std::string metrics;
        int widthOfA; // of 'a', whose width in the font would be 5
    } cases[] = {
        {"plain", "<CHARACTERS><ASCII>97</ASCII><WIDTH>6</WIDTH></CHARACTERS>", 6},
        {"blanks, a sign and halves to even",
         "<CHARACTERS><ASCII> +97 </ASCII><WIDTH> 6.5 </WIDTH></CHARACTERS>", 6},
        {"7.5 rounds to 8", "<CHARACTERS><ASCII>97</ASCII><WIDTH>7.5</WIDTH></CHARACTERS>", 8},
        {"outside CHARACTERS", "<CHARACTERS></CHARACTERS><ASCII>97</ASCII><WIDTH>6</WIDTH>", 0},
        {"CHARACTERS not outermost",
         "<FONT><CHARACTERS><ASCII>97</ASCII><WIDTH>6</WIDTH></CHARACTERS></FONT>", 0},
        {"WIDTH before any ASCII", "<CHARACTERS><WIDTH>6</WIDTH></CHARACTERS>", 0},
        {"WIDTH not a number", "<CHARACTERS><ASCII>97</ASCII><WIDTH>x6</WIDTH></CHARACTERS>", 0},
        {"WIDTH beyond 16 bits", "<CHARACTERS><ASCII>97</ASCII><WIDTH>40000</WIDTH></CHARACTERS>",
         0},
        {"CHR is ignored", "<CHARACTERS><ASCII>97</ASCII><CHR>6</CHR></CHARACTERS>", 0},
        {"a bad ASCII does not pass its WIDTH to the character before",
         "<CHARACTERS><ASCII>97</ASCII><WIDTH>6</WIDTH><ASCII>q</ASCII><WIDTH>9</WIDTH>"
         "</CHARACTERS>",
         6},
        {"an ASCII above 122 neither",
         "<CHARACTERS><ASCII>97</ASCII><WIDTH>6</WIDTH><ASCII>200</ASCII><WIDTH>9</WIDTH>"
         "</CHARACTERS>",
         6},
        {"an ASCII beyond 8 bits neither",
         "<CHARACTERS><ASCII>97</ASCII><WIDTH>6</WIDTH><ASCII>353</ASCII><WIDTH>9</WIDTH>"
         "</CHARACTERS>",
         6},
        {"broken files give what was read", "<CHARACTERS><ASCII>97</ASCII><WIDTH>6</WIDTH></CHR>>",
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clsWord font;
        font.Initialize(Font("m", c.metrics), 0);
        EXPECT_EQ(font.TextInfo("a")[1], c.widthOfA);
    }
}

TEST_F(WordFont, ReadingAgainStartsFromNoWidths) {
    // 'a' is 5 wide in the first file and absent from the second, so a table that was not cleared
    // would still give 5.
    word.Initialize(Font("first", Metrics(kWidths)), 0);
    word.Initialize(Font("second", Metrics({{'b', 4}})), 0);
    EXPECT_EQ(word.TextInfo("a")[1], 0);
    EXPECT_EQ(word.TextInfo("b")[1], 4);
}

TEST_F(WordFont, AMissingFileRaisesAnErrorNamingIt) {
    const std::string base = Font("whole", Metrics(kWidths));
    std::filesystem::remove(base + ".txt");
    // The first case has the picture but no metrics. The second has neither file, and the error
    // must name the picture.
    for (const std::string& missing : {base + ".txt", Folder() + "/none.gif"}) {
        SCOPED_TRACE(missing);
        try {
            word.Initialize(missing.substr(0, missing.size() - 4), 0);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& error) {
            EXPECT_NE(error.Text().find(missing), std::string::npos) << error.Text();
        }
    }
}

// The metrics of a system font as Save writes them, and read back by Initialize: every width.
TEST_F(WordFont, SaveWritesEveryWidthAndInitializeReadsThemAllBack) {
    const std::string base = Folder() + "/saved";
    // Save must replace this text, as the whole content is compared below.
    std::ofstream(base + ".txt") << "an older file";
    word.Save(base + ".txt", "DejaVu Sans", 14);
    FormFont font;
    font.name = "DejaVu Sans";
    font.size = 14;

    std::ifstream in(base + ".txt", std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    std::string expected = "<CHARACTERS>\r\n";
    for (int code = 32; code <= 122; ++code) {
        const std::string c(1, static_cast<char>(code));
        expected += "\t<ASCII>" + std::to_string(code) + "</ASCII><CHR>" + c + "</CHR><WIDTH>" +
                    std::to_string(font.TextWidth(c)) + "</WIDTH>\r\n";
    }
    EXPECT_EQ(content.str(), expected + "</CHARACTERS>\r\n");

    // Initialize needs a picture beside the metrics. Its cells do not have to match the system
    // font, because the widths checked here come from the metrics.
    pictures.Write("saved.gif", 90 * kCell, kHeight, StripPixel);
    word.Initialize(base, 0);
    // Starts at 33 because a text of only spaces has no width; the space is checked through a pair
    // instead.
    for (int code = 33; code <= 122; ++code) {
        const std::string c(1, static_cast<char>(code));
        EXPECT_EQ(word.TextInfo(c)[1], font.TextWidth(c)) << c;
    }
    // The space: "a b" is a's advance and 0.7 spaces, then b's width.
    const int a = font.TextWidth("a"), space = font.TextWidth(" "), b = font.TextWidth("b");
    // Rounds twice, as the layout does: first the advance of 'a', then the pen with the gap added.
    EXPECT_EQ(word.TextInfo("a b")[1], RoundEven(RoundEven(0.8 * a) + 0.7 * space) + b);
}

TEST_F(WordFont, SaveWithoutAFaceUsesTheHiddenFormsCircusDogAt56) {
    const std::string path = Folder() + "/circus.txt";
    word.Save(path);
    EXPECT_EQ(game::TextForm().Font().name, "CircusDog");
    EXPECT_EQ(game::TextForm().Font().size, 56);
    std::ifstream in(path, std::ios::binary);
    std::string first, line;
    std::getline(in, first);
    // getline removes only the line feed, so the remaining \r shows that lines end in CR LF.
    EXPECT_EQ(first, "<CHARACTERS>\r");
    std::getline(in, line);
    EXPECT_EQ(line, "\t<ASCII>32</ASCII><CHR> </CHR><WIDTH>" +
                        std::to_string(game::TextForm().Font().TextWidth(" ")) + "</WIDTH>\r");
}

// --- Drawing ------------------------------------------------------------------------------

// What the glyphs leave where they are drawn at (left, top): on a context each glyph's opaque
// pixels replace what lies below; into a sprite through its mask they are added to it.
std::map<std::pair<int, int>, COLORREF> Drawn(const std::vector<WordGlyph>& glyphs, int left,
                                              int top, bool added) {
    std::map<std::pair<int, int>, COLORREF> drawn;
    for (const WordGlyph& g : glyphs)
        for (int v = 0; v < kHeight; ++v)
            for (int u = 0; u < kCell; ++u) {
                const COLORREF p = StripPixel((g.Code - 33) * kCell + u, v);
                // Black is see-through and must not enter the map, or the empty columns of a cell
                // would wipe out its neighbour.
                if (p == 0) continue;
                // A pixel seen for the first time starts at 0, so OR gives the glyph's colour.
                // Glyphs overlap: in "ab" both cover column 4, where the context shows b's red of
                // 138 and the sprite 137 | 138 = 139.
                COLORREF& at = drawn[{left + g.X + u, top + g.Y + v}];
                at = added ? at | p : p;
            }
    return drawn;
}

TEST_F(WordFont, BitBltDrawsEachGlyphThroughTheStripsMask) {
    Load();
    const std::string text = "Ab\rca B";
    // The text measures 20 by 38 and is drawn at (5, 3), so the canvas leaves a margin on all
    // sides where stray pixels would show.
    Canvas canvas(60, 50);
    word.BitBlt(canvas.hdc, nullptr, text, 5, 3);
    const auto drawn = Drawn(Layout(text), 5, 3, false);
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const auto found = drawn.find({x, y});
            ASSERT_EQ(canvas.At(x, y), found == drawn.end() ? Backdrop(x, y) : found->second)
                << x << "," << y;
        }
}

TEST_F(WordFont, CreateSpriteHoldsTheTextAndIsSeeThroughAroundIt) {
    Load();
    const std::string text = "ab\rB a";
    const std::unique_ptr<kelSprite3> sprite = word.CreateSprite(text);
    const std::array<std::int32_t, 3> info = word.TextInfo(text);
    ASSERT_EQ(sprite->Width(), info[1]);
    ASSERT_EQ(sprite->Height(), info[2]);
    EXPECT_TRUE(sprite->Sprite());
    const auto drawn = Drawn(Layout(text), 0, 0, true);
    int opaque = 0;
    for (int y = 0; y < sprite->Height(); ++y)
        for (int x = 0; x < sprite->Width(); ++x) {
            const auto found = drawn.find({x, y});
            // GetPixel gives -2 for a see-through pixel, so absence from the map turns into -2.
            const std::int32_t want =
                found == drawn.end() ? -2 : static_cast<std::int32_t>(found->second);
            ASSERT_EQ(sprite->GetPixel(x, y), want) << x << "," << y;
            opaque += want != -2;
        }
    EXPECT_GT(opaque, 0);
}

TEST_F(WordFont, ATextWithoutGlyphsMakesASpriteOfOnePixelEachWayAtLeast) {
    Load();
    const std::pair<const char*, std::pair<int, int>> cases[] = {
        {"", {1, 1}}, {"   ", {1, kHeight}}, {"zz", {1, kHeight}} /* z has no width */};
    // Sizes of 0 are raised to 1: the empty text measures 0 by 0, spaces 0 by 20.
    for (const auto& [text, size] : cases) {
        SCOPED_TRACE(text);
        const std::unique_ptr<kelSprite3> sprite = word.CreateSprite(text);
        EXPECT_EQ(sprite->Width(), size.first);
        EXPECT_EQ(sprite->Height(), size.second);
        EXPECT_EQ(sprite->GetPixel(0, 0), -2);
    }
}

// --- Fonts made from system fonts ---------------------------------------------------------

TEST_F(WordFont, AFontMadeFromASystemFontDrawsItsGlyphsAndMeasuresLikeIt) {
    const std::string base = Folder() + "/liberation";
    game::MakeWordFont("Liberation Serif", 16, base);
    FormFont font;
    font.name = "Liberation Serif";
    font.size = 16;
    word.Initialize(base, 0);
    kelSprite3 strip;
    // Loads the picture on its own as a sprite, so its pixels can be read cell by cell.
    strip.Initialize(true, -1, -1, -1, base + ".gif", 0);
    // The cell is as wide as the widest of the 90 characters, and at least 1. The space has no
    // cell and does not count.
    int cell = 1;
    for (int code = 33; code <= 122; ++code)
        cell = std::max(cell, font.TextWidth(std::string(1, static_cast<char>(code))));
    EXPECT_EQ(strip.Width(), 90 * cell);
    EXPECT_EQ(strip.Height(), font.TextHeight("X"));
    // Every glyph with a visible shape has ink in its own cell.
    for (int code = 33; code <= 122; ++code) {
        int ink = 0;
        for (int y = 0; y < strip.Height(); ++y)
            for (int x = 0; x < cell; ++x) ink += strip.GetPixel((code - 33) * cell + x, y) != -2;
        EXPECT_GT(ink, 0) << static_cast<char>(code);
    }
    EXPECT_EQ(word.TextInfo("W")[1], font.TextWidth("W"));
    const std::unique_ptr<kelSprite3> sprite = word.CreateSprite("Brontide");
    int opaque = 0;
    for (int y = 0; y < sprite->Height(); ++y)
        for (int x = 0; x < sprite->Width(); ++x) opaque += sprite->GetPixel(x, y) != -2;
    EXPECT_GT(opaque, 50);
}

} // namespace
