// The picture loader against pictures written byte by byte here, so each fixture holds exactly
// the colours, transparency and structure a case needs.
#include "platform/pictures/PictureLoader.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// --- Writers for tiny pictures ------------------------------------------------------------

void Put16Le(Bytes& out, std::uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Put32Le(Bytes& out, std::uint32_t v) {
    Put16Le(out, v & 0xFFFF);
    Put16Le(out, v >> 16);
}
void Put32Be(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((v >> shift) & 0xFF);
}
void Append(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

// Packs codes least significant bit first, as GIF's LZW and deflate both do.
class BitWriter {
public:
    void Put(std::uint32_t code, int width) {
        for (int i = 0; i < width; ++i) {
            if (bits_ % 8 == 0) bytes_.push_back(0);
            bytes_.back() |= ((code >> i) & 1) << (bits_ % 8);
            ++bits_;
        }
    }
    // Huffman codes are sent most significant bit first.
    void PutMsbFirst(std::uint32_t code, int width) {
        for (int i = width - 1; i >= 0; --i) Put((code >> i) & 1, 1);
    }
    Bytes Take() { return std::move(bytes_); }

private:
    Bytes bytes_;
    int bits_ = 0;
};

struct GifFrame {
    std::vector<std::uint8_t> indices; // one per pixel of the full screen
    std::optional<std::uint8_t> transparent;
};

// A GIF whose LZW data holds only single-pixel codes. With a code size of 8 the codes are 9
// bits wide and widen when the table reaches 512 entries; a clear every 200 codes keeps it
// far below that, so the stream is valid without a real compressor.
Bytes Gif(int width, int height, std::span<const std::uint32_t> palette,
          std::span<const GifFrame> frames, bool trailer = true) {
    Bytes out;
    Append(out, "GIF89a");
    Put16Le(out, width);
    Put16Le(out, height);
    int tableBits = 1;
    while ((1u << tableBits) < palette.size()) ++tableBits;
    out.push_back(0x80 | 0x70 | (tableBits - 1));
    out.push_back(0); // background index
    out.push_back(0); // aspect
    for (std::size_t i = 0; i < (1u << tableBits); ++i) {
        const std::uint32_t rgb = i < palette.size() ? palette[i] : 0;
        out.push_back(rgb >> 16);
        out.push_back((rgb >> 8) & 0xFF);
        out.push_back(rgb & 0xFF);
    }
    for (const GifFrame& frame : frames) {
        if (frame.transparent) {
            const std::uint8_t control[] = {0x21, 0xF9, 4, 0x01, 0, 0, *frame.transparent, 0};
            out.insert(out.end(), std::begin(control), std::end(control));
        }
        out.push_back(0x2C);
        Put16Le(out, 0);
        Put16Le(out, 0);
        Put16Le(out, width);
        Put16Le(out, height);
        out.push_back(0); // no local colour table, not interlaced
        out.push_back(8); // LZW code size
        BitWriter lzw;
        for (std::size_t i = 0; i < frame.indices.size(); ++i) {
            if (i % 200 == 0) lzw.Put(256, 9); // clear
            lzw.Put(frame.indices[i], 9);
        }
        lzw.Put(257, 9); // end
        const Bytes data = lzw.Take();
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::size_t length = std::min<std::size_t>(255, data.size() - at);
            out.push_back(static_cast<std::uint8_t>(length));
            out.insert(out.end(), data.begin() + at, data.begin() + at + length);
        }
        out.push_back(0);
    }
    if (trailer) out.push_back(0x3B);
    return out;
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void PngChunk(Bytes& out, std::string_view type, std::span<const std::uint8_t> data) {
    Put32Be(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed;
    Append(typed, type);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    Put32Be(out, Crc32(typed));
}

// A zlib stream around the given deflate blocks, with the Adler-32 of what they inflate to.
Bytes Zlib(std::span<const std::uint8_t> deflate, std::span<const std::uint8_t> inflated) {
    Bytes out{0x78, 0x01};
    out.insert(out.end(), deflate.begin(), deflate.end());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : inflated) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32Be(out, (b << 16) | a);
    return out;
}

// Deflate without compression: one stored block.
Bytes Stored(std::span<const std::uint8_t> data) {
    Bytes out{0x01}; // final block, stored
    Put16Le(out, static_cast<std::uint32_t>(data.size()));
    Put16Le(out, ~static_cast<std::uint32_t>(data.size()) & 0xFFFF);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes Png(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> zlibData) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Put32Be(header, width);
    Put32Be(header, height);
    const std::uint8_t rest[] = {8, 6, 0, 0, 0}; // 8-bit RGBA, not interlaced
    header.insert(header.end(), std::begin(rest), std::end(rest));
    PngChunk(out, "IHDR", header);
    PngChunk(out, "IDAT", zlibData);
    PngChunk(out, "IEND", {});
    return out;
}

// An 8-bit RGBA PNG from 0xRRGGBBAA pixels, top row first.
Bytes Png(int width, int height, std::span<const std::uint32_t> rgba) {
    Bytes raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < width; ++x) Put32Be(raw, rgba[y * width + x]);
    }
    return Png(width, height, Zlib(Stored(raw), raw));
}

// A 24-bit BMP from 0xRRGGBB pixels, top row first; stored bottom-up unless topDown.
Bytes Bmp(int width, int height, std::span<const std::uint32_t> rgb, bool topDown = false) {
    const int stride = (width * 3 + 3) & ~3;
    Bytes out;
    Append(out, "BM");
    Put32Le(out, 54 + stride * height);
    Put32Le(out, 0);
    Put32Le(out, 54);
    Put32Le(out, 40);
    Put32Le(out, width);
    Put32Le(out, static_cast<std::uint32_t>(topDown ? -height : height));
    Put16Le(out, 1);
    Put16Le(out, 24);
    for (int i = 0; i < 6; ++i) Put32Le(out, 0); // compression, sizes, resolution, colours
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = rgb[y * width + x];
            out.push_back(p & 0xFF);
            out.push_back((p >> 8) & 0xFF);
            out.push_back(p >> 16);
        }
        out.resize(out.size() + (stride - width * 3), 0);
    }
    return out;
}

// An 8 x 8 greyscale baseline JPEG whose only block has every coefficient 0: each Huffman
// table has a single one-bit code (DC difference 0, end of block), so the scan is two 0 bits.
// The inverse transform of all zeros is exactly the level shift, 128.
Bytes Jpeg() {
    Bytes out{0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    out.resize(out.size() + 64, 1); // quantisation table 0: all ones
    const std::uint8_t frame[] = {0xFF, 0xC0, 0x00, 0x0B, 8, 0, 8, 0, 8, 1, 1, 0x11, 0};
    out.insert(out.end(), std::begin(frame), std::end(frame));
    for (std::uint8_t tableClass : {0x00, 0x10}) { // DC table 0, AC table 0
        const std::uint8_t table[] = {0xFF, 0xC4, 0x00, 0x14, tableClass, 1};
        out.insert(out.end(), std::begin(table), std::end(table));
        out.resize(out.size() + 15 + 1, 0); // no longer codes; the one symbol is 0
    }
    const std::uint8_t scan[] = {0xFF, 0xDA, 0x00, 0x08, 1, 1, 0x00, 0, 63, 0, 0x3F, 0xFF, 0xD9};
    out.insert(out.end(), std::begin(scan), std::end(scan));
    return out;
}

// A greyscale baseline JPEG of blocksWide x blocksHigh blocks in which every block adds the
// largest difference there is, 32767, to the running DC coefficient. Its 16-bit quantisation
// table holds dcQuantiser for the DC and 1 for the rest; every AC coefficient is 0.
Bytes RisingDcJpeg(int blocksWide, int blocksHigh, std::uint16_t dcQuantiser) {
    Bytes out{0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x83, 0x10};
    out.push_back(static_cast<std::uint8_t>(dcQuantiser >> 8));
    out.push_back(static_cast<std::uint8_t>(dcQuantiser & 0xFF));
    for (int i = 1; i < 64; ++i) out.insert(out.end(), {0, 1});
    const int width = 8 * blocksWide, height = 8 * blocksHigh;
    out.insert(out.end(), {0xFF, 0xC0, 0x00, 0x0B, 8});
    for (const int side : {height, width}) {
        out.push_back(static_cast<std::uint8_t>(side >> 8));
        out.push_back(static_cast<std::uint8_t>(side & 0xFF));
    }
    out.insert(out.end(), {1, 1, 0x11, 0});
    // One one-bit code each: DC difference of 15 bits, and end of block.
    for (const auto& [tableClass, symbol] : {std::pair{0x00, 15}, std::pair{0x10, 0}}) {
        const std::uint8_t table[] = {0xFF, 0xC4, 0x00, 0x14, static_cast<std::uint8_t>(tableClass),
                                      1};
        out.insert(out.end(), std::begin(table), std::end(table));
        out.resize(out.size() + 15, 0);
        out.push_back(static_cast<std::uint8_t>(symbol));
    }
    out.insert(out.end(), {0xFF, 0xDA, 0x00, 0x08, 1, 1, 0x00, 0, 63, 0});
    // Entropy-coded data is sent most significant bit first, with a 0 stuffed after each FF.
    std::uint8_t byte = 0;
    int filled = 0;
    const auto putBit = [&](int bit) {
        byte = static_cast<std::uint8_t>((byte << 1) | bit);
        if (++filled < 8) return;
        out.push_back(byte);
        if (byte == 0xFF) out.push_back(0);
        byte = 0;
        filled = 0;
    };
    for (int block = 0; block < blocksWide * blocksHigh; ++block) {
        putBit(0);                              // DC code
        for (int i = 0; i < 15; ++i) putBit(1); // +32767
        putBit(0);                              // end of block
    }
    while (filled != 0) putBit(1);
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// --- Fixtures --------------------------------------------------------------------------

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
// Three different channels show a swapped or shifted channel; pure colours would not.
constexpr std::uint32_t kOdd = 0x123456;

const std::array<std::uint32_t, 4> kPalette{kRed, kGreen, kOdd, kWhite};

Bytes SmallGif(std::optional<std::uint8_t> transparent = std::nullopt, bool trailer = true) {
    const GifFrame frames[] = {{{0, 1, 2, 3, 3, 0}, transparent}};
    return Gif(3, 2, kPalette, frames, trailer);
}

const std::array<std::uint32_t, 6> kSmallRgb{kRed, kGreen, kBlue, kOdd, kWhite, 0x010203};

Bytes SmallPng() {
    // Alpha 0 on a white pixel and on a red one must both come out black; alpha 1 and 254 are
    // not transparent and keep their colour.
    const std::uint32_t rgba[] = {0xFF0000FF, 0x00FF00FE, 0xFFFFFF00,
                                  0x12345601, 0xFF000000, 0x010203FF};
    return Png(3, 2, rgba);
}

Bytes SmallBmp() {
    return Bmp(3, 2, kSmallRgb);
}

// A progressive JPEG the fuzzer found (fuzz/corpus/picture/regression-dc-overflow.jpg): 2048 x
// 18 pixels whose first DC scan scales by 2^10 and adds -16383 in every block, so that the
// scaled DC leaves the int range at the 129th block.
constexpr std::uint8_t kScaledDcOverflow[] = {
    0xFF, 0xD8, 0xFF, 0xC2, 0x00, 0x0B, 0x08, 0x00, 0x12, 0x08, 0x00, 0x01, 0x01, 0x11, 0x00, 0xFF,
    0xC4, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x0E, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x0A, 0x00,
    0x00, 0xFF, 0xC4, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0E, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00,
    0x00, 0x00, 0xD3, 0x00, 0x00, 0x00, 0x00, 0xD3, 0x00, 0x00, 0x00, 0x00, 0x22, 0xFF, 0xD9};

// Owns a loaded bitmap.
struct BitmapOwner {
    HBITMAP bitmap;
    explicit BitmapOwner(HBITMAP b) : bitmap(b) {}
    ~BitmapOwner() { DeleteObject(bitmap); }
    BitmapOwner(const BitmapOwner&) = delete;
    BitmapOwner& operator=(const BitmapOwner&) = delete;
    Bitmap* operator->() const { return bitmap; }
};

std::vector<std::uint32_t> Pixels(const Bitmap& bitmap) {
    return {bitmap.colour.begin(), bitmap.colour.end()};
}

// The error text a load throws, or "loaded" when it does not throw.
std::string LoadError(std::span<const std::uint8_t> bytes, const std::string& name) {
    try {
        DeleteObject(LoadPictureFromMemory(bytes, name));
        return "loaded";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.Number(), kPlatformError);
        return error.Text();
    }
}

class PictureLimitScope {
public:
    explicit PictureLimitScope(std::int64_t pixels) : previous_(SetPictureLimit(pixels)) {}
    ~PictureLimitScope() { SetPictureLimit(previous_); }
    PictureLimitScope(const PictureLimitScope&) = delete;
    PictureLimitScope& operator=(const PictureLimitScope&) = delete;

private:
    std::int64_t previous_;
};

class PictureLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("picture-loader-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::create_directories(folder_);
        liveBefore_ = GdiLiveObjects();
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        EXPECT_EQ(GdiLiveObjects(), liveBefore_) << "a bitmap leaked";
    }

    std::string Write(const std::string& name, std::span<const std::uint8_t> bytes) {
        const std::filesystem::path path = folder_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    std::filesystem::path folder_;
    int liveBefore_ = 0;
};

// --- Decoding ----------------------------------------------------------------------------

TEST_F(PictureLoaderTest, GifTransparentIndexBecomesBlackAndOthersAreExact) {
    const BitmapOwner bitmap(LoadPicture(Write("sprite.gif", SmallGif(3))));
    ASSERT_NE(bitmap.bitmap, nullptr);
    EXPECT_EQ(bitmap->width, 3);
    EXPECT_EQ(bitmap->height, 2);
    EXPECT_FALSE(bitmap->monochrome);
    EXPECT_EQ(Pixels(*bitmap.bitmap), (std::vector<std::uint32_t>{kRed, kGreen, kOdd, 0, 0, kRed}));
}

TEST_F(PictureLoaderTest, GifWithoutTransparencyKeepsEveryColour) {
    const Bytes gif = SmallGif();
    const BitmapOwner bitmap(LoadPictureFromMemory(gif, "opaque.gif"));
    EXPECT_EQ(Pixels(*bitmap.bitmap),
              (std::vector<std::uint32_t>{kRed, kGreen, kOdd, kWhite, kWhite, kRed}));
}

TEST_F(PictureLoaderTest, GifGivesItsFirstFrame) {
    const GifFrame frames[] = {{{0, 0, 1, 1}, std::nullopt}, {{2, 2, 3, 3}, std::nullopt}};
    const Bytes gif = Gif(2, 2, kPalette, frames);
    const BitmapOwner bitmap(LoadPictureFromMemory(gif, "animated.gif"));
    EXPECT_EQ(Pixels(*bitmap.bitmap), (std::vector<std::uint32_t>{kRed, kRed, kGreen, kGreen}));
}

TEST_F(PictureLoaderTest, GifWithoutTrailerStillLoads) {
    // The walk stops at the end of the first image, so a missing end marker does not matter.
    const Bytes gif = SmallGif(std::nullopt, false);
    const BitmapOwner bitmap(LoadPictureFromMemory(gif, "no-trailer.gif"));
    EXPECT_EQ(bitmap->colour[3], kWhite);
}

TEST_F(PictureLoaderTest, PngFullyTransparentPixelsBecomeBlackOthersExact) {
    const BitmapOwner bitmap(LoadPicture(Write("alpha.png", SmallPng())));
    EXPECT_EQ(bitmap->width, 3);
    EXPECT_EQ(bitmap->height, 2);
    EXPECT_EQ(Pixels(*bitmap.bitmap),
              (std::vector<std::uint32_t>{kRed, kGreen, 0, kOdd, 0, 0x010203}));
}

TEST_F(PictureLoaderTest, BmpLoadsExactColoursInEitherRowOrder) {
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        const BitmapOwner bitmap(LoadPicture(Write("tiles.bmp", Bmp(3, 2, kSmallRgb, topDown))));
        EXPECT_EQ(bitmap->width, 3);
        EXPECT_EQ(bitmap->height, 2);
        EXPECT_EQ(Pixels(*bitmap.bitmap),
                  (std::vector<std::uint32_t>(kSmallRgb.begin(), kSmallRgb.end())));
    }
}

TEST_F(PictureLoaderTest, JpegLoads) {
    const BitmapOwner bitmap(LoadPicture(Write("grey.jpg", Jpeg())));
    EXPECT_EQ(bitmap->width, 8);
    EXPECT_EQ(bitmap->height, 8);
    EXPECT_EQ(Pixels(*bitmap.bitmap), std::vector<std::uint32_t>(64, 0x808080));
}

TEST_F(PictureLoaderTest, JpegCoefficientsPastTheIntRangeLoadAtTheirStatedSize) {
    // Damaged entropy data drives a DC coefficient past the int range: scaled by a progressive
    // scan, times its quantiser, or as the running sum itself. The decoder's arithmetic wraps
    // there, so each loads with garbled but grey pixels; the sanitizer build fails on the
    // overflow if it is undefined again (g++ sees only the sum; it narrows the products to 16
    // bits before checking, clang sees all three).
    struct Case {
        const char* name;
        Bytes bytes;
        int width;
        int height;
    };
    const Case cases[] = {
        {"scaled.jpg", Bytes(std::begin(kScaledDcOverflow), std::end(kScaledDcOverflow)), 2048, 18},
        {"quantised.jpg", RisingDcJpeg(2, 1, 65535), 16, 8},
        {"summed.jpg", RisingDcJpeg(256, 257, 1), 2048, 2056}, // 65792 blocks of +32767
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BitmapOwner bitmap(LoadPictureFromMemory(c.bytes, c.name));
        EXPECT_EQ(bitmap->width, c.width);
        EXPECT_EQ(bitmap->height, c.height);
        const auto colour =
            std::find_if(bitmap->colour.begin(), bitmap->colour.end(),
                         [](std::uint32_t p) { return p != (p & 0xFF) * 0x010101; });
        EXPECT_EQ(colour, bitmap->colour.end())
            << "pixel " << (colour - bitmap->colour.begin()) << " is not grey";
    }
}

// --- Failures ----------------------------------------------------------------------------

TEST_F(PictureLoaderTest, UnreadableFilesNameTheFileAndTheReason) {
    const std::string missing = (folder_ / "missing.gif").string();
    const std::string folder = folder_.string();
    // A monster named as a pipe once held the game at its turn, waiting for a writer.
    const std::string pipe = (folder_ / "01 Pipe.gif").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {missing, "Cannot open picture '" + missing + "': No such file or directory"},
        {folder, "Cannot open picture '" + folder + "': Is a directory"},
        {pipe, "Cannot open picture '" + pipe + "': it is not a regular file"},
    };
    // Should the loader wait on the pipe after all, a writer comes and goes after a while, so
    // that the test fails rather than hangs.
    std::promise<void> finished;
    std::thread releaser([&pipe, done = finished.get_future()] {
        if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return;
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    });
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        try {
            DeleteObject(LoadPicture(path));
            ADD_FAILURE() << "loaded";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.Number(), kPlatformError);
            EXPECT_EQ(error.Text(), expected);
        }
    }
    finished.set_value();
    releaser.join();
}

TEST_F(PictureLoaderTest, FilesThatAreNotPicturesAreRefused) {
    const Bytes png = SmallPng();
    Bytes wrongPngSignature = png;
    wrongPngSignature[1] = 'p';
    Bytes text;
    Append(text, "BMX-Files are not bitmaps, even if they start like one.");
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty.gif", {}},
        {"text.png", text},
        {"partial-signature.gif", Bytes{'G', 'I', 'F', '8', '9'}},
        {"lowercase.png", wrongPngSignature},
        {"tiff.bmp", Bytes{'I', 'I', '*', 0, 8, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.bytes);
        try {
            DeleteObject(LoadPicture(path));
            ADD_FAILURE() << "loaded";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.Text(), "'" + path + "' is not a picture (GIF, PNG, BMP or JPEG)");
        }
    }
}

struct Format {
    const char* name;
    Bytes bytes;
    std::size_t signature; // the shortest cut that is still recognised
    std::size_t complete;  // the shortest cut that loads
};

std::vector<Format> Formats() {
    const Bytes gif = SmallGif(3);
    return {
        {"sprite.gif", gif, 6, gif.size() - 1}, // the trailer byte is not needed
        {"alpha.png", SmallPng(), 8, SmallPng().size()},
        {"tiles.bmp", SmallBmp(), 2, SmallBmp().size()},
        {"grey.jpg", Jpeg(), 3, Jpeg().size()},
    };
}

TEST_F(PictureLoaderTest, TruncatedFilesAreRefusedAsTruncated) {
    for (const Format& format : Formats()) {
        SCOPED_TRACE(format.name);
        // Through a file, cut in the middle.
        const std::string path =
            Write(format.name, std::span(format.bytes).first(format.bytes.size() / 2));
        try {
            DeleteObject(LoadPicture(path));
            ADD_FAILURE() << "loaded";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.Text(), "'" + path + "' is truncated");
        }
        // Every cut between the signature and the end: a walk that misses any piece of the
        // structure lets one through.
        for (std::size_t size = format.signature; size < format.complete; ++size) {
            const std::string expected = std::string("'") + format.name + "' is truncated";
            ASSERT_EQ(LoadError(std::span(format.bytes).first(size), format.name), expected)
                << "cut to " << size << " of " << format.bytes.size() << " bytes";
        }
        EXPECT_EQ(LoadError(std::span(format.bytes).first(format.complete), format.name), "loaded");
    }
}

// The deflate stream of one 0 byte followed by copies of it, 258 bytes a copy, with fixed
// Huffman codes: a few kilobytes that inflate to megabytes.
Bytes Inflating(int copies, Bytes& inflated) {
    BitWriter bits;
    bits.Put(1, 1);            // final block
    bits.Put(1, 2);            // fixed Huffman codes
    bits.PutMsbFirst(0x30, 8); // literal 0
    inflated.assign(1, 0);
    for (int i = 0; i < copies; ++i) {
        bits.PutMsbFirst(0xC5, 8); // length 258 (code 285)
        bits.PutMsbFirst(0, 5);    // distance 1
        inflated.resize(inflated.size() + 258, 0);
    }
    bits.PutMsbFirst(0, 7); // end of block
    return bits.Take();
}

TEST_F(PictureLoaderTest, DamagedFilesNameTheFault) {
    const Bytes gif = SmallGif();
    Bytes unknownBlock = gif;
    unknownBlock[13 + 12] = 0x99; // the first block after the colour table
    Bytes onlyTrailer(gif.begin(), gif.begin() + 13 + 12);
    onlyTrailer.push_back(0x3B);
    Bytes pixelsInHeader = SmallBmp();
    pixelsInHeader[10] = 40;
    Bytes zeroWidth = SmallBmp();
    zeroWidth[18] = 0;
    // A Huffman table of 510 codes: the decoder's tables hold 256.
    Bytes hugeTable = Jpeg();
    Bytes table{0xFF, 0xC4, 0x02, 0x11, 0x01};
    table.resize(table.size() + 14, 0);
    table.insert(table.end(), {255, 255}); // codes of 15 and 16 bits
    table.resize(table.size() + 510, 0);
    hugeTable.insert(hugeTable.begin() + 2, table.begin(), table.end());
    const std::uint8_t notZlib[] = {1, 2, 3, 4, 5, 6, 7, 8};
    const Bytes badZlib = Png(3u, 2u, notZlib);
    struct Case {
        const char* name;
        Bytes bytes;
        std::string fault; // empty: any reason the decoder gives
    };
    const Case cases[] = {
        {"block.gif", unknownBlock, "unknown block type 0x99"},
        {"empty.gif", onlyTrailer, "it ends before its first image"},
        {"offset.bmp", pixelsInHeader, "its pixels start inside its header"},
        {"narrow.bmp", zeroWidth, "it states a size of 0 x 2 pixels"},
        {"eoi.jpg", Bytes{0xFF, 0xD8, 0xFF, 0xD9}, "it ends before its image data"},
        {"table.jpg", hugeTable, "a Huffman table is malformed"},
        {"zlib.png", badZlib, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prefix = std::string("'") + c.name + "' is damaged: ";
        const std::string text = LoadError(c.bytes, c.name);
        if (c.fault.empty()) {
            EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
            EXPECT_GT(text.size(), prefix.size()) << "no reason given";
        } else {
            EXPECT_EQ(text, prefix + c.fault);
        }
    }
}

TEST_F(PictureLoaderTest, CompressedDataThatOverflowsItsPictureIsRefused) {
    // A 1 x 1 picture whose data inflates to about 1.3 MB: the decoder would keep doubling its
    // buffer for as long as the data goes on.
    Bytes inflated;
    const Bytes deflate = Inflating(5000, inflated);
    const Bytes bomb = Png(1u, 1u, Zlib(deflate, inflated));
    ASSERT_LT(bomb.size(), 10000u);
    EXPECT_EQ(LoadError(bomb, "bomb.png"),
              "'bomb.png' is damaged: its data unpacks to more than 1 x 1 pixels");
    // The same kind of stream over a picture it fits loads, so the refusal is about the size.
    Bytes fits;
    const Bytes fitting = Inflating(2, fits); // 517 bytes: a filter byte and 129 * 4
    EXPECT_EQ(LoadError(Png(129u, 1u, Zlib(fitting, fits)), "fits.png"), "loaded");
}

TEST_F(PictureLoaderTest, OversizedPicturesAreRefusedBeforeDecoding) {
    // Each header states a size whose decoding would need gigabytes; the data is tiny or cut
    // off, so only a size check made before decoding can call it too large.
    const std::uint8_t tinyData[] = {1, 2, 3};
    Bytes wideGif = SmallGif();
    wideGif[6] = 0x40; // screen 40000 wide: over the side limit
    wideGif[7] = 0x9C;
    const Bytes cutBmp = [] {
        Bytes bmp = SmallBmp();
        Bytes header(bmp.begin(), bmp.begin() + 54);
        for (const std::size_t at : {18, 22}) { // width and height: 20000
            header[at] = 0x20;
            header[at + 1] = 0x4E;
        }
        return header;
    }();
    struct Case {
        const char* name;
        Bytes bytes;
        const char* size;
    };
    const Case cases[] = {
        {"square.png", Png(20000u, 20000u, tinyData), "20000 x 20000"},
        {"wide.gif", wideGif, "40000 x 2"},
        {"cut.bmp", cutBmp, "20000 x 20000"},
        {"tall.png", Png(1u, 40000u, tinyData), "1 x 40000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadError(c.bytes, c.name),
                  std::string("'") + c.name + "' is too large (" + c.size + " pixels)");
    }
}

TEST_F(PictureLoaderTest, PictureLimitIsInclusive) {
    const Bytes bmp = SmallBmp(); // 6 pixels
    {
        const PictureLimitScope limit(5);
        EXPECT_EQ(LoadError(bmp, "tiles.bmp"), "'tiles.bmp' is too large (3 x 2 pixels)");
    }
    {
        const PictureLimitScope limit(6);
        EXPECT_EQ(LoadError(bmp, "tiles.bmp"), "loaded");
    }
    EXPECT_EQ(PictureLimit(), kDefaultPictureLimit);
}

} // namespace
} // namespace platform

TEST(PictureExtension, OnlyTheKindsTheLoaderReads) {
    const std::pair<const char*, bool> cases[] = {
        {"01 Ogre 0.gif", true}, {"a.GIF", true},         {"b.png", true},
        {"c.Bmp", true},         {"d.jpg", true},         {"e.JPEG", true},
        {"notes.txt", false},    {"Thumbs.db", false},    {"desktop.ini", false},
        {"f.gif.txt", false},    {"gif", false},          {"g.", false},
        {"h.jpe", false},        {"dir.gif/file", false}, {"", false},
        {".gif", true}};
    for (const auto& [name, picture] : cases)
        EXPECT_EQ(platform::HasPictureExtension(name), picture) << name;
}
