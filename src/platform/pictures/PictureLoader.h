// Loads the game's pictures (GIF, PNG, BMP or JPEG) into 32-bit colour bitmaps. Pure black is
// the game's see-through key, so transparent pixels arrive as 0x000000.
// Covers: LoadPicture. Behind it: stb_image decodes (StbImage.cpp), after PictureCheck.cpp has
// walked the file's structure to the end of its first image.
#pragma once

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Pictures with more pixels than this, or a side longer than kMaxPictureSide, are refused
// before anything is decoded.
constexpr std::int64_t kDefaultPictureLimit = std::int64_t{1} << 28; // 256 megapixels
constexpr int kMaxPictureSide = 32768;

// Sets the pixel limit (at least 1) and returns the previous one. The fuzzer lowers it so that
// no input spends its time filling huge bitmaps.
std::int64_t SetPictureLimit(std::int64_t pixels);
std::int64_t PictureLimit();

// Reads and decodes the file. The caller owns the bitmap and frees it with DeleteObject.
// Throws RuntimeError(kPlatformError, ...) naming the file when it cannot be read, is not a
// picture, is truncated, is damaged or is too large. A GIF gives its first frame.
HBITMAP LoadPicture(const std::string& path);

// The size a picture file states, weighed without decoding it, so that a caller with a lower
// limit of its own can refuse a picture before it costs memory and time. Throws what
// LoadPicture throws for a file it refuses without decoding.
struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};
PictureSize StatedPictureSize(const std::string& path);

// Whether a file name ends in an extension of a kind LoadPicture reads: .gif, .png, .bmp, .jpg or
// .jpeg, in any case.
bool HasPictureExtension(const std::string& fileName);

// The same from bytes already in memory; name is only for the error messages.
HBITMAP LoadPictureFromMemory(std::span<const std::uint8_t> bytes, const std::string& name);

} // namespace platform
