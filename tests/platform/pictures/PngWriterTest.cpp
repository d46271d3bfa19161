// The PNG writer the tools use, read back through the game's own picture loader.
#include "platform/pictures/PngWriter.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// The process id keeps test programs running at once in separate folders. An existing folder is
// accepted, so tests can call this again for each path and once more for the final remove_all.
std::filesystem::path Folder() {
    auto folder =
        std::filesystem::temp_directory_path() / ("png-writer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(PngWriterTest, EveryPixelComesBackExactly) {
    Bitmap* written = CreateBitmap(7, 5, 1, 32, nullptr);
    // Each pixel gets its own mix of channels, so swapped channels, rows or columns would show up.
    // At x=1, y=2 the value is 0x204060 + 0x160000 = 0x364060. The largest, at x=6, y=4, is
    // 0x9CE150, so the sum stays within 24 bits.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            written->ColourRow(y)[x] =
                static_cast<std::uint32_t>(0x102030 * (x + 1) + 0x0B0000 * y) & 0xFFFFFF;
    written->Touch(0, 5);
    const std::string path = (Folder() / "round.png").string();
    SavePng(*written, path);
    auto* read = static_cast<Bitmap*>(LoadPicture(path));
    // The null and size checks are ASSERTs because they end the test before the loops below index
    // rows of a missing or smaller picture.
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->width, 7);
    ASSERT_EQ(read->height, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(read->ColourRow(y)[x], written->ColourRow(y)[x]) << x << "," << y;
    DeleteObject(read);
    DeleteObject(written);
    std::filesystem::remove_all(Folder());
}

TEST(PngWriterTest, AFolderThatIsNotThereIsNamed) {
    Bitmap* bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    const std::string path = "/nonexistent-folder-for-png/out.png";
    try {
        SavePng(*bitmap, path);
        // Reached only if SavePng returns normally. The failure is recorded without leaving the
        // test, so the bitmap is still deleted.
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
    DeleteObject(bitmap);
}

TEST(PngWriterTest, SaveNewPngWritesOnlyANewFile) {
    const std::vector<std::uint32_t> pixels{0x102030, 0xFFFFFF, 0x000000,
                                            0xA0B0C0, 0x010203, 0x706050};
    const std::string path = (Folder() / "new.png").string();
    // SaveNewPng refuses a name that is taken, so a file left by an earlier process with the same
    // id would make the next line fail.
    std::filesystem::remove(path);
    ASSERT_TRUE(SaveNewPng(pixels, 3, 2, path));
    auto* read = static_cast<Bitmap*>(LoadPicture(path));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->width, 3);
    ASSERT_EQ(read->height, 2);
    // Comparing whole vectors also checks the count: six values, with no padding between rows.
    EXPECT_EQ(read->colour, pixels);
    DeleteObject(read);

    // Taken: false, and the file is left as it was.
    const auto bytes = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // The lambda reopens the file on each call, so this copy holds the contents from before the
    // refused save.
    const std::string before = bytes();
    // A red 2 by 2 picture differs from the saved one in size and colour, so overwriting would
    // change the bytes.
    EXPECT_FALSE(SaveNewPng(std::vector<std::uint32_t>(4, 0xFF0000), 2, 2, path));
    EXPECT_EQ(bytes(), before);

    // A folder that is not there is an error naming the file.
    const std::string missing = "/nonexistent-folder-for-png/new.png";
    try {
        SaveNewPng(pixels, 3, 2, missing);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
    }
    std::filesystem::remove_all(Folder());
}

} // namespace
} // namespace platform
