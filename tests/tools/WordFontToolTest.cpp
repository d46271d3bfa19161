// word-font run as a program: its arguments and their errors, a font made from a system font, and
// texts rendered in a word font of known widths, wrapped or not, read back from the PNG.
#include "TestPaths.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/pictures/GifWriter.h"
#include "platform/pictures/PictureLoader.h"
#include "tools/ProgramRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using BitmapPtr = platform::GdiPtr<platform::Bitmap>;
using testing_support::ProgramRun;

// A word font of cells 10 wide and 20 high whose glyphs are solid blocks as wide as the
// character, centred in the cell; the top and bottom two rows are black.
constexpr int kCell = 10, kHeight = 20;
// BlockFont takes both the drawn blocks and the written metrics from this one table, so the
// picture and the widths cannot disagree. Changing a width here also changes the expected sizes
// and the sampled columns in the layout test.
const std::map<char, int> kWidths = {{' ', 10}, {'a', 5}, {'b', 7}};

// Two different colours let a single pixel tell which letter was drawn there. Every character but
// 'a' gets the second colour; BlockFont never asks for the space's.
std::uint32_t GlyphColour(char c) {
    return c == 'a' ? 0xFF4020u : 0x20C0FFu;
}

class WordFontTool : public testing_support::ProgramTest {
protected:
    // Each run overwrites out.txt and err.txt in the test's folder, so a test must not use these
    // names for its own files. The returned texts are copies and outlast the next run.
    ProgramRun Run(const std::vector<std::string>& args) {
        return Start(testing_support::kWordFont, args);
    }
    // Only builds the path: nothing is created, and the file it names goes with the folder when
    // the test ends.
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    // Writes the block font as blocks.gif and blocks.txt and returns its base path.
    std::string BlockFont() {
        // One cell for each character code from 33 to 122, in order: 'a' is 97, so its cell is 64
        // and its block fills columns 642 to 646; 'b' fills 652 to 658.
        platform::Bitmap strip(90 * kCell, kHeight, false);
        for (const auto& [c, width] : kWidths) {
            // The space, code 32, has no cell in the strip: its left edge would be -1 * 10 + 2 =
            // -8, before the start of the row. It still gets a width in the metrics.
            if (c == ' ') continue;
            const int left = (c - 33) * kCell + 2; // (10 - 5) / 2 and (10 - 7) / 2 round to 2
            for (int y = 2; y < kHeight - 2; ++y)
                for (int x = left; x < left + width; ++x) strip.ColourRow(y)[x] = GlyphColour(c);
        }
        const std::string base = Path("blocks");
        platform::SaveGif(strip, base + ".gif");
        std::ofstream metrics(base + ".txt", std::ios::binary);
        metrics << "<CHARACTERS>\r\n";
        // int{c} makes the stream write the code, 97 for 'a'; a plain char would be written as the
        // letter itself.
        for (const auto& [c, width] : kWidths)
            metrics << "\t<ASCII>" << int{c} << "</ASCII><WIDTH>" << width << "</WIDTH>\r\n";
        metrics << "</CHARACTERS>\r\n";
        // The stream is flushed and closed as the function returns, so the metrics are complete
        // before a test starts the program.
        return base;
    }
};

TEST_F(WordFontTool, HelpGoesToTheOutputAndMisuseToTheErrorsWithStatus2) {
    const ProgramRun help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can match only at the very start, which makes it a prefix test; the
    // rest of the help text may change freely.
    EXPECT_EQ(help.out.rfind("usage: word-font make FACE SIZE OUT\n", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");

    // The font is a real one, so the render cases can fail only because of their arguments.
    const std::string font = BlockFont(), x = Path("x.png");
    // The sizes "12pt" and "nan" are there because number parsing such as strtod accepts both,
    // taking the 12 from the first; 200.5 lies just past the upper limit.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string firstLine; // "usage" for the usage text
    } cases[] = {
        {"no command", {}, "usage"},
        {"an unknown command", {"draw", font}, "usage"},
        {"make without OUT", {"make", "DejaVu Sans", "12"}, "usage"},
        {"make with too much", {"make", "DejaVu Sans", "12", "a", "b"}, "usage"},
        {"a size of 0", {"make", "DejaVu Sans", "0", "x"}, "SIZE"},
        {"a size above 200", {"make", "DejaVu Sans", "200.5", "x"}, "SIZE"},
        {"a size that is no number", {"make", "DejaVu Sans", "12pt", "x"}, "SIZE"},
        {"a size of nan", {"make", "DejaVu Sans", "nan", "x"}, "SIZE"},
        {"render without -o", {"render", font, "ab"}, "usage"},
        {"render without a text", {"render", font, "-o", x}, "usage"},
        {"-o without its file", {"render", font, "ab", "-o"}, "unexpected"},
        {"a third word", {"render", font, "ab", "cd", "-o", x}, "unexpected"},
        {"a width of 0", {"render", font, "ab", "-o", x, "--width", "0"}, "width"},
        {"a width that is no number", {"render", font, "ab", "-o", x, "--width", "w"}, "width"},
    };
    const std::map<std::string, std::string> lines = {
        {"usage", "usage: word-font make FACE SIZE OUT"},
        {"SIZE", "word-font: SIZE takes a number of points, 1 to 200"},
        {"unexpected", "word-font: unexpected "},
        {"width", "word-font: --width takes a number of pixels, 1 to 1000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun run = Run(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // Stops the test here, as the next check reads the first element.
        ASSERT_FALSE(run.errLines.empty());
        EXPECT_EQ(run.errLines[0].rfind(lines.at(c.firstLine), 0), 0u) << run.err;
        EXPECT_FALSE(fs::exists(x));
    }
}

TEST_F(WordFontTool, MakeWritesAStripOfNinetyCellsAndItsMetrics) {
    const std::string out = Path("dejavu");
    const ProgramRun run = Run({"make", "DejaVu Sans", "12", out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "wrote " + out + ".gif and " + out + ".txt\n");
    EXPECT_EQ(run.err, "");
    const BitmapPtr strip(platform::LoadPicture(out + ".gif"));
    EXPECT_GT(strip->width, 90 * 3);
    // A width that divides by 90 means that all cells are equally wide.
    EXPECT_EQ(strip->width % 90, 0);
    std::ifstream metrics(out + ".txt", std::ios::binary);
    std::string first;
    std::getline(metrics, first);
    // getline removes only the line feed, so the carriage return stays and shows that the lines
    // end in CR LF.
    EXPECT_EQ(first, "<CHARACTERS>\r");

    // The font made renders: a text in it has a size.
    const ProgramRun render = Run({"render", out, "Brontide", "-o", Path("b.png")});
    EXPECT_EQ(render.status, 0) << render.err;
    const BitmapPtr picture(platform::LoadPicture(Path("b.png")));
    EXPECT_GT(picture->width, 30);
    // A single line of text is exactly as high as the font's strip.
    EXPECT_EQ(picture->height, strip->height);
}

TEST_F(WordFontTool, MakeCannotWriteIntoAMissingFolder) {
    const std::string out = Path("missing/font");
    const ProgramRun run = Run({"make", "DejaVu Sans", "12", out});
    // Status 1 stands for a well-formed command that failed, as opposed to 2 for misuse.
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.errLines.size(), 1u) << run.err;
    EXPECT_EQ(run.errLines[0].rfind("word-font: ", 0), 0u);
    EXPECT_NE(run.errLines[0].find(out + ".gif"), std::string::npos) << run.err;
}

// In the block font "ab" is 11 wide: a at 0 (its block 5 wide), b 0.8 × 5 = 4 further (7 wide).
// "ab ab" puts the second a at round(round(4 + 0.8 × 7) + 0.7 × 10) = 17, 28 wide in all.
TEST_F(WordFontTool, RenderLaysTheTextOutAndWrapsItBetweenWords) {
    // Each line after the first adds 18 to the height: 20, 38, 56. A third "ab" starts at 34,
    // which gives 34 + 11 = 45. In "abab" the second a is at round(4 + 0.8 × 7) = 10 and its b at
    // 14, which gives 14 + 7 = 21.
    const std::string font = BlockFont();
    struct Case {
        const char* what;
        std::string font, text;
        std::vector<std::string> more;
        int width, height;
    } cases[] = {
        {"one word", font, "ab", {}, 11, 20},
        {"the font as its .gif", font + ".gif", "ab", {}, 11, 20},
        {"the font as its .txt", font + ".txt", "ab", {}, 11, 20},
        {"three words on one line", font, "ab ab ab", {}, 45, 20},
        {"a line feed breaks the line", font, "ab\nab", {}, 11, 38},
        {"a CR LF breaks it once", font, "ab\r\nab", {}, 11, 38},
        {"wrapped at 28: two words fit", font, "ab ab ab", {"--width", "28"}, 28, 38},
        {"wrapped at 27: one word a line", font, "ab ab ab", {"--width", "27"}, 11, 56},
        {"a word wider than the width stays whole", font, "abab", {"--width", "5"}, 21, 20},
        {"wrapping keeps the line feeds", font, "ab\nab ab", {"--width", "100"}, 28, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string png = Path("out.png");
        // The cases share one file name; without this, a run that wrote nothing could be judged by
        // the picture of the case before it.
        fs::remove(png);
        std::vector<std::string> args = {"render", c.font, c.text, "-o", png};
        args.insert(args.end(), c.more.begin(), c.more.end());
        const ProgramRun run = Run(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "wrote " + png + " (" + std::to_string(c.width) + " x " +
                               std::to_string(c.height) + ")\n");
        EXPECT_EQ(run.err, "");
        const BitmapPtr picture(platform::LoadPicture(png));
        EXPECT_EQ(picture->width, c.width);
        EXPECT_EQ(picture->height, c.height);
        // The first line starts with a's block and b's block follows.
        EXPECT_EQ(picture->ColourRow(10)[1], GlyphColour('a'));
        // Row 10 lies inside the blocks, which fill rows 2 to 17. The a covers columns 0 to 4 and
        // the b 4 to 10, so columns 1 and 8 each belong to one letter, in wrapped texts too, since
        // every text begins with "ab".
        EXPECT_EQ(picture->ColourRow(10)[8], GlyphColour('b'));
    }
}

TEST_F(WordFontTool, RenderNamesAFontItCannotRead) {
    const std::string missing = Path("nothing");
    const ProgramRun run = Run({"render", missing, "ab", "-o", Path("x.png")});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.errLines.size(), 1u) << run.err;
    EXPECT_EQ(run.errLines[0].rfind("word-font: ", 0), 0u);
    // The font was given as a base path, yet the error must name the picture file that was looked
    // for.
    EXPECT_NE(run.errLines[0].find(missing + ".gif"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(Path("x.png")));
}

} // namespace
