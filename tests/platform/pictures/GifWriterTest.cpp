// The GIF writer, read back through the game's own picture loader: what the content tool
// writes must arrive pixel for pixel, since the game sorts grip, flesh and body by exact colour.
#include "platform/pictures/GifWriter.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/runtime/RuntimeError.h"
#include "tools/GifFrames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

using BitmapPtr = GdiPtr<Bitmap>;

// Passes no initial pixels, so a caller has to write every pixel before the bitmap is compared or
// saved. Depth is 1 bit for monochrome and 32 for colour, and the returned owner releases the
// bitmap, which the leak check in TearDown relies on.
BitmapPtr MakeBitmap(int width, int height, bool monochrome = false) {
    return BitmapPtr(CreateBitmap(width, height, 1, monochrome ? 1 : 32, nullptr));
}

// Fills a colour bitmap with pixel(x, y), given as 0x00RRGGBB.
BitmapPtr Painted(int width, int height, const std::function<std::uint32_t(int, int)>& pixel) {
    BitmapPtr bitmap = MakeBitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap->ColourRow(y)[x] = pixel(x, y);
    bitmap->Touch(0, height);
    return bitmap;
}

// Gives each test its own folder and checks that it released every bitmap it made. Bitmaps held by
// locals of the test body are gone before TearDown runs; one kept in a fixture member would still
// be alive there and count as a leak.
class GifWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name together keep test processes that run at the same time out
        // of each other's folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("gif-writer-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::create_directories(folder_);
        // A baseline rather than an assumed zero, so objects alive before the test are not blamed
        // on it.
        liveBefore_ = GdiLiveObjects();
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        EXPECT_EQ(GdiLiveObjects(), liveBefore_) << "a bitmap leaked";
    }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    // Writes, reads back and compares every pixel.
    void ExpectRoundTrip(const Bitmap& written, const std::string& name) {
        const std::string path = PathOf(name);
        SaveGif(written, path);
        // Owned at once, so the bitmap is released even when a failed ASSERT below returns early.
        const BitmapPtr read(LoadPicture(path));
        // Fatal checks, because the loops use the written size to index the rows of the picture
        // read back.
        ASSERT_EQ(read->width, written.width);
        ASSERT_EQ(read->height, written.height);
        for (int y = 0; y < written.height; ++y)
            for (int x = 0; x < written.width; ++x) {
                // A monochrome picture is read back as colour, so its pixels are translated first:
                // non-zero is expected as 0xFFFFFF and 0 as 0x000000.
                const std::uint32_t expected = written.monochrome
                                                   ? (written.BitRow(y)[x] != 0 ? 0xFFFFFFu : 0u)
                                                   : written.ColourRow(y)[x];
                // Stops at the first wrong pixel instead of reporting thousands. It returns from
                // this helper only, so a caller's loop goes on to its next case.
                ASSERT_EQ(read->ColourRow(y)[x], expected) << "at " << x << ", " << y;
            }
    }

    std::filesystem::path folder_;
    int liveBefore_ = 0;
};

// Colours one step apart from black, white and each other, the game's grip green, and black,
// which must stay black rather than turn see-through in some other way.
const std::vector<std::uint32_t> kFewColours = {
    0x000000, 0x010000, 0x000001, 0xFFFFFF, 0xFEFFFF, 0x94BE39, 0x94BE3A, 0xE60A0A, 0x282828,
};

struct RoundTripCase {
    const char* name;
    int width;
    int height;
    std::function<std::uint32_t(int, int)> pixel;
};

TEST_F(GifWriterTest, EveryPixelSurvivesTheRoundTrip) {
    // The nine close colours need a table of 16, as GIF tables hold a power of two. In the
    // 256-colour case y * 16 + x runs from 0 to 255 and lands in the red byte, so no two pixels
    // match: (1, 0) gives 0x010101 ^ 0x40 = 0x010141. The busy picture has 63511 pixels but only
    // 251 remainders, which keeps it under the colour limit; the mask cuts products such as 250 *
    // 0x030507 to 24 bits.
    const RoundTripCase cases[] = {
        {"one colour, the smallest table", 5, 3, [](int, int) { return 0x94BE39u; }},
        {"one pixel", 1, 1, [](int, int) { return 0x123456u; }},
        {"close colours, a table padded to a power of two", 13, 7,
         [](int x, int y) { return kFewColours[static_cast<std::size_t>(x * 3 + y) % 9]; }},
        {"exactly 256 colours", 16, 16,
         [](int x, int y) { return static_cast<std::uint32_t>((y * 16 + x) * 0x010101 ^ 0x40); }},
        // Enough varied pixels that the compressor's code table fills and restarts.
        {"a large busy picture", 301, 211,
         [](int x, int y) {
             return static_cast<std::uint32_t>(((x * 7919 + y * 104729) % 251) * 0x030507 &
                                               0xFFFFFF);
         }},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BitmapPtr bitmap = Painted(c.width, c.height, c.pixel);
        // The cases share one file name, so each save after the first also has to replace an
        // existing picture.
        ExpectRoundTrip(*bitmap, "round-trip.gif");
    }
}

TEST_F(GifWriterTest, MonochromeBitmapIsWrittenBlackAndWhite) {
    const BitmapPtr bitmap = MakeBitmap(9, 4, true);
    // One pixel in three is set and the pattern moves one column left per row: row 0 starts 1 0 0,
    // row 1 starts 0 0 1. Swapped colours or a shifted row would therefore show.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x) bitmap->BitRow(y)[x] = (x + y) % 3 == 0 ? 1 : 0;
    ExpectRoundTrip(*bitmap, "mono.gif");
}

TEST_F(GifWriterTest, SamePictureGivesSameBytes) {
    const BitmapPtr bitmap = Painted(
        20, 10, [](int x, int y) { return kFewColours[static_cast<std::size_t>(x + y) % 9]; });
    SaveGif(*bitmap, PathOf("a.gif"));
    SaveGif(*bitmap, PathOf("b.gif"));
    const auto read = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(file), {});
    };
    // Two files that could not be read would both give an empty vector and compare equal, so
    // emptiness is ruled out first.
    EXPECT_FALSE(read(PathOf("a.gif")).empty());
    EXPECT_EQ(read(PathOf("a.gif")), read(PathOf("b.gif")));
}

// Expects SaveGif to throw the platform error with a message naming the file.
void ExpectFailureNaming(const Bitmap& bitmap, const std::string& path, const std::string& why) {
    try {
        SaveGif(bitmap, path);
        // Reached only when nothing was thrown. An exception of another type is not caught here
        // and fails the test through the framework.
        ADD_FAILURE() << "no error for " << path;
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.Number(), kPlatformError);
        // The path is looked for with its quotes, while the reason is matched as a fragment, so
        // the wording around them may change.
        EXPECT_NE(error.Text().find("'" + path + "'"), std::string::npos) << error.Text();
        EXPECT_NE(error.Text().find(why), std::string::npos) << error.Text();
    }
}

TEST_F(GifWriterTest, MoreThan256ColoursIsRefusedAndNoFileIsLeft) {
    // One colour over the limit: x runs from 0 to 256 and each product differs, the last being 256
    // * 0x000101 = 0x010100.
    const BitmapPtr bitmap =
        Painted(257, 1, [](int x, int) { return static_cast<std::uint32_t>(x * 0x000101); });
    const std::string path = PathOf("too-many.gif");
    ExpectFailureNaming(*bitmap, path, "256 colours");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(GifWriterTest, UnwritablePathIsRefused) {
    const BitmapPtr bitmap = Painted(4, 4, [](int, int) { return 0xFFFFFFu; });
    // The parent folder is never created, so the message has to carry the system's reason for the
    // failed open.
    ExpectFailureNaming(*bitmap, PathOf("missing-folder/picture.gif"), "No such file");
    // A folder where the file should be cannot be opened for writing either.
    std::filesystem::create_directories(folder_ / "taken.gif");
    ExpectFailureNaming(*bitmap, PathOf("taken.gif"), "Cannot create");
}

// localTables says whether the frames after the first are expected to carry their own colour
// table; the first is expected to have none in either case.
struct AnimationCase {
    const char* name;
    int frames;
    int delay;
    bool localTables;
    std::function<std::uint32_t(int, int, int)> pixel; // frame, x, y
};

TEST_F(GifWriterTest, AnimatedFramesSurviveTheRoundTripWithTheirDelay) {
    // In the first case the square is four pixels wide and steps three columns a frame, covering
    // columns 9 to 12 in frame 3, so it stays inside the 20 columns. In the second, frame 1 uses
    // numbers 200 to 399 and frame 2 uses 400 to 599; the odd factor 0x010203 keeps all 600
    // distinct after the cut to 24 bits.
    const AnimationCase cases[] = {
        {"a square moving over a field, one colour table", 4, 10, false,
         [](int f, int x, int y) {
             return x >= f * 3 && x < f * 3 + 4 && y >= 2 && y < 6 ? 0xFFFFFFu : 0x94BE39u;
         }},
        // 200 colours a frame, shifted each frame: 600 in all, so the first frame's table is the
        // animation's and each later frame has its own.
        {"too many colours in all for one table", 3, 2, true,
         [](int f, int x, int y) {
             return static_cast<std::uint32_t>(((y * 20 + x) % 200 + f * 200) * 0x010203 &
                                               0xFFFFFF);
         }},
    };
    for (const AnimationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // frames owns the bitmaps and pointers only borrows them. Growing frames moves the owners,
        // not the bitmaps, so the borrowed addresses stay valid until the save.
        std::vector<BitmapPtr> frames;
        std::vector<const Bitmap*> pointers;
        for (int f = 0; f < c.frames; ++f) {
            frames.push_back(Painted(20, 10, [&](int x, int y) { return c.pixel(f, x, y); }));
            pointers.push_back(frames.back().get());
        }
        const std::string path = PathOf("animation.gif");
        SaveAnimatedGif(pointers, c.delay, path);
        // The file's structure is walked separately because the picture loader gives only the
        // first frame of a GIF and reports neither delays nor tables.
        const testing_support::GifFrames gif =
            testing_support::WalkGif(testing_support::ReadBytes(path));
        ASSERT_EQ(gif.frames.size(), static_cast<std::size_t>(c.frames));
        EXPECT_TRUE(gif.loops);
        EXPECT_EQ(gif.delays, std::vector<int>(c.frames, c.delay));
        std::vector<bool> localTables(c.frames, c.localTables);
        // The first frame uses the animation's shared table, so the second case expects false,
        // true, true.
        localTables[0] = false;
        EXPECT_EQ(gif.localTables, localTables);
        for (int f = 0; f < c.frames; ++f) {
            // Each frame is taken out as a GIF of its own, which lets the game's loader decode the
            // later ones too.
            const std::vector<std::uint8_t> one = gif.Frame(static_cast<std::size_t>(f));
            const BitmapPtr read(LoadPictureFromMemory(one, "frame"));
            ASSERT_EQ(read->width, 20);
            ASSERT_EQ(read->height, 10);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 20; ++x)
                    ASSERT_EQ(read->ColourRow(y)[x], c.pixel(f, x, y))
                        << "frame " << f << " at " << x << ", " << y;
        }
    }
}

TEST_F(GifWriterTest, AnAnimationIsWrittenAsItsFramesComeAndOnlyNewColoursGetATable) {
    // Noise, so that a frame's compressed bytes outrun the file's buffer and reach the disk.
    const auto noise = [](int f, int x, int y) {
        // The remainders 0 to 96 become greys up to 0xC0C0C0. The frame number only shifts which
        // pixel gets which grey, so frames 0 and 1 share the same 97 colours; frame 2 adds
        // 0xFF00FF at its top left pixel.
        const std::uint32_t n = static_cast<std::uint32_t>((x * 7919 + y * 104729 + f) % 97);
        return f == 2 && x == 0 && y == 0 ? 0xFF00FFu : n * 0x020202u;
    };
    const std::string path = PathOf("streamed.gif");
    std::vector<std::uintmax_t> sizes;
    {
        AnimatedGifWriter writer(path, 4);
        for (int f = 0; f < 3; ++f) {
            const BitmapPtr frame = Painted(200, 200, [&](int x, int y) { return noise(f, x, y); });
            writer.Add(*frame); // the frame may go at once: the writer keeps none of them
            // Measured between calls, while the writer is still open, so it counts only what has
            // already reached the disk.
            sizes.push_back(std::filesystem::file_size(path));
        }
        writer.Finish();
        EXPECT_EQ(writer.Frames(), 3u);
    }
    // A writer that held everything back until Finish would show equal sizes here.
    EXPECT_LT(sizes[0], sizes[1]);
    EXPECT_LT(sizes[1], sizes[2]);
    const testing_support::GifFrames gif =
        testing_support::WalkGif(testing_support::ReadBytes(path));
    ASSERT_EQ(gif.frames.size(), 3u);
    // Frame 1's colours are all in frame 0's table; frame 2 brings a new one and its own table.
    EXPECT_EQ(gif.localTables, (std::vector<bool>{false, false, true}));
    for (int f = 0; f < 3; ++f) {
        const BitmapPtr read(LoadPictureFromMemory(gif.Frame(static_cast<std::size_t>(f)), "f"));
        // Samples 16 rows by 19 columns of each frame. Both steps start at 0, so the one 0xFF00FF
        // pixel of frame 2 is among them.
        for (int y = 0; y < 200; y += 13)
            for (int x = 0; x < 200; x += 11)
                ASSERT_EQ(read->ColourRow(y)[x], noise(f, x, y)) << f << " " << x << " " << y;
    }
}

TEST_F(GifWriterTest, AnAnimationLeftUnfinishedLeavesNoFile) {
    const BitmapPtr small = Painted(4, 4, [](int, int) { return 0x123456u; });
    const BitmapPtr wide = Painted(5, 4, [](int, int) { return 0x123456u; });
    const std::string path = PathOf("unfinished.gif");
    {
        AnimatedGifWriter writer(path, 4);
        writer.Add(*small);
        // Shows that the file was really there, so its absence after the block means the writer's
        // destructor removed it.
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    {
        AnimatedGifWriter writer(path, 4);
        writer.Add(*small);
        // The refused frame is one column wider than the first. The file must go in this case as
        // well, when the writer is destroyed after an error.
        EXPECT_THROW(writer.Add(*wide), RuntimeError);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    AnimatedGifWriter empty(path, 4);
    EXPECT_THROW(empty.Finish(), RuntimeError);
    // The writer is still alive at this point, so the destructor cannot be what keeps the path
    // clear; it has to be so once Finish has thrown.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(GifWriterTest, AnimationsThatCannotBeWrittenAreRefused) {
    const BitmapPtr small = Painted(4, 4, [](int, int) { return 0x123456u; });
    const BitmapPtr wide = Painted(5, 4, [](int, int) { return 0x123456u; });
    const BitmapPtr busy =
        Painted(257, 1, [](int x, int) { return static_cast<std::uint32_t>(x * 0x000101); });
    // Each case has a single fault and is otherwise valid, so the expected reason cannot come from
    // another check. The delays -1 and 65536 lie just outside the two ends of the 16-bit field,
    // whose largest value is 65535. The frame pointers are borrowed from the bitmaps above.
    struct Case {
        const char* name;
        std::vector<const Bitmap*> frames;
        int delay;
        const char* why;
    } cases[] = {
        {"no frames", {}, 5, "no frames"},
        {"frames of two sizes", {small.get(), wide.get()}, 5, "differ in size"},
        {"a frame of 257 colours", {busy.get()}, 5, "256 colours"},
        {"a negative delay", {small.get()}, -1, "delay"},
        {"a delay past 16 bits", {small.get()}, 65536, "delay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf("refused.gif");
        try {
            SaveAnimatedGif(c.frames, c.delay, path);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.Number(), kPlatformError);
            EXPECT_NE(error.Text().find("'" + path + "'"), std::string::npos) << error.Text();
            EXPECT_NE(error.Text().find(c.why), std::string::npos) << error.Text();
        }
        // Checked after every case because they share one path, and a leftover file would
        // otherwise be blamed on the next case.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

} // namespace
} // namespace platform
