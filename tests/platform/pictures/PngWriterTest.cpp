// The PNG writer the tools use, read back through the game's own picture loader.
#include "platform/pictures/PngWriter.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace platform {
namespace {

std::filesystem::path Folder() {
    auto folder =
        std::filesystem::temp_directory_path() / ("png-writer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(PngWriterTest, EveryPixelComesBackExactly) {
    Bitmap* written = CreateBitmap(7, 5, 1, 32, nullptr);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            written->ColourRow(y)[x] =
                static_cast<std::uint32_t>(0x102030 * (x + 1) + 0x0B0000 * y) & 0xFFFFFF;
    written->Touch(0, 5);
    const std::string path = (Folder() / "round.png").string();
    SavePng(*written, path);
    auto* read = static_cast<Bitmap*>(LoadPicture(path));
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
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
    DeleteObject(bitmap);
}

} // namespace
} // namespace platform
