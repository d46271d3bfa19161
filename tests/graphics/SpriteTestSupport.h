// What the sprite tests share: a private folder of picture files, a colour canvas to draw on, and
// the colour patterns they draw.
#pragma once

#include "platform/gdi/GdiObjects.h"
#include "platform/pictures/GifWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace testing_support {

class PictureFolder {
public:
    PictureFolder() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_'; // parameterised tests have slashes in their names
        folder_ = std::filesystem::temp_directory_path() /
                  ("sprites-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~PictureFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    // Writes a GIF whose pixel (x, y) has the colour colour(x, y) and returns its path.
    std::string Write(const std::string& name, int width, int height,
                      const std::function<platform::COLORREF(int, int)>& colour) const {
        const std::string path = (folder_ / name).string();
        platform::Bitmap bitmap(width, height, false);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bitmap.ColourRow(y)[x] = platform::ToPixel(colour(x, y));
        platform::SaveGif(bitmap, path);
        return path;
    }

private:
    std::filesystem::path folder_;
};

// A destination background of many colours, so a blit that ORs or ANDs into it instead of
// copying shows.
inline platform::COLORREF Backdrop(int x, int y) {
    return platform::RGB((x * 29) % 256, (y * 53 + 17) % 256, 0xA5);
}

// A colour bitmap in a memory context, painted with a backdrop; its background colour white and
// its text colour black, as the play field has them when sprites are drawn.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height) {
        hdc = platform::CreateCompatibleDC(nullptr);
        bitmap_ = platform::CreateBitmap(width, height, 1, 32, nullptr);
        old_ = platform::SelectObject(hdc, bitmap_);
        platform::SetBkColor(hdc, platform::RGB(255, 255, 255));
        platform::SetTextColor(hdc, platform::RGB(0, 0, 0));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) platform::SetPixelV(hdc, x, y, Backdrop(x, y));
    }
    ~Canvas() {
        platform::SelectObject(hdc, old_);
        platform::DeleteObject(bitmap_);
        platform::DeleteDC(hdc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    platform::COLORREF At(int x, int y) const { return platform::GetPixel(hdc, x, y); }
    int Width() const { return width_; }
    int Height() const { return height_; }

    platform::HDC hdc;

private:
    int width_, height_;
    platform::HBITMAP bitmap_;
    platform::HGDIOBJ old_;
};

// A busy picture: about one pixel in nine is black, the others take one of 251 colours that
// repeat only every 251 columns, so a picture read from the wrong place or at the wrong scale
// does not match by chance. A GIF holds at most 256 colours, which this stays within.
inline platform::COLORREF Busy(int x, int y) {
    if ((x + 2 * y) % 9 == 0) return platform::RGB(0, 0, 0);
    const int k = (x * 7 + y * 13) % 251;
    return platform::RGB(k + 1, 255 - k, (k * 5) % 256);
}

// What a sprite reads back for a picture pixel: black is see-through.
inline std::int32_t Seen(platform::COLORREF colour) {
    return colour == 0 ? -2 : static_cast<std::int32_t>(colour);
}

} // namespace testing_support
