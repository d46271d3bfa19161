// Every refusal happens before the decoder allocates for the picture: the file's structure is
// walked and the size its header states is weighed against the limit, then the decoder's own
// reading of the header is weighed again, as that is what it will allocate for.
#include "platform/pictures/PictureLoader.h"
#include "platform/gdi/GdiOwner.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/pictures/PictureCheck.h"
#include "platform/pictures/StbImage.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/system/RegularFile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <memory>
#include <vector>

namespace platform {

namespace {

std::atomic<std::int64_t> gPictureLimit{kDefaultPictureLimit};

// The decoder takes its input length as an int.
constexpr std::size_t kMaxFileBytes = INT_MAX;

[[noreturn]] void Fail(const std::string& text) {
    throw RuntimeError(kPlatformError, text);
}

std::string Quoted(const std::string& name) {
    return "'" + name + "'";
}

std::string Size(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// The file's bytes. A monster named as a pipe would hold the game (or a tool) for ever at its
// turn: only a regular file is read.
std::string ReadFile(const std::string& path) {
    WholeFile whole = ReadWholeFile(path, kMaxFileBytes);
    switch (whole.outcome) {
    case WholeFile::Outcome::Read:
        return std::move(whole.bytes);
    case WholeFile::Outcome::TooLarge:
        Fail(Quoted(path) + " is too large (over " + std::to_string(kMaxFileBytes) + " bytes)");
    case WholeFile::Outcome::NotRead:
        Fail("Cannot read picture " + Quoted(path) + ": " + whole.why);
    case WholeFile::Outcome::Missing:
    case WholeFile::Outcome::NotOpened:
        break;
    }
    Fail("Cannot open picture " + Quoted(path) + ": " + whole.why);
}

std::span<const std::uint8_t> Bytes(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

bool TooLarge(std::int64_t width, std::int64_t height) {
    return width > kMaxPictureSide || height > kMaxPictureSide || width * height > PictureLimit();
}

// The largest single block the decoder may ask for, given the size the header states: a
// 16-bit RGBA PNG needs 8 bytes a pixel and its inflate buffer may double once, a JPEG pads its
// planes to whole 32-pixel blocks, and a PNG gathers its compressed data (at most the file) in
// a buffer that doubles. Anything beyond that comes from damaged compressed data.
std::size_t DecoderBudget(std::int64_t width, std::int64_t height, std::size_t fileBytes) {
    const auto padded = static_cast<std::size_t>((width + 32) * (height + 32));
    return 16 * padded + 2 * fileBytes + (std::size_t{1} << 20);
}

// Every refusal that needs no decoding: not a picture, too large, truncated, damaged in its
// structure. Answers the size the decoder will allocate for.
PictureSize Examine(std::span<const std::uint8_t> bytes, const std::string& quoted) {
    const PictureFormat format = PictureCheck::Identify(bytes);
    if (format == PictureFormat::Unknown)
        Fail(quoted + " is not a picture (GIF, PNG, BMP or JPEG)");
    if (bytes.size() > kMaxFileBytes)
        Fail(quoted + " is too large (over " + std::to_string(kMaxFileBytes) + " bytes)");

    const PictureCheck::Result check = PictureCheck::Check(format, bytes);
    if (TooLarge(check.width, check.height))
        Fail(quoted + " is too large (" + Size(check.width, check.height) + ")");
    if (check.verdict == PictureCheck::Verdict::Truncated) Fail(quoted + " is truncated");
    if (check.verdict == PictureCheck::Verdict::Damaged)
        Fail(quoted + " is damaged: " + check.reason);

    const stb::Info info = stb::ReadInfo(bytes);
    if (!info.ok) Fail(quoted + " is damaged: " + info.failure);
    // A BMP stored top row first states a negative height.
    const std::int64_t width = info.width;
    const std::int64_t height = info.height < 0 ? -std::int64_t{info.height} : info.height;
    if (width <= 0 || height <= 0)
        Fail(quoted + " is damaged: it states a size of " + std::to_string(info.width) + " x " +
             std::to_string(info.height) + " pixels");
    if (TooLarge(width, height)) Fail(quoted + " is too large (" + Size(width, height) + ")");
    return {width, height};
}

} // namespace

std::int64_t SetPictureLimit(std::int64_t pixels) {
    return gPictureLimit.exchange(std::max<std::int64_t>(pixels, 1));
}

std::int64_t PictureLimit() {
    return gPictureLimit.load();
}

bool HasPictureExtension(const std::string& fileName) {
    const auto dot = fileName.find_last_of("./");
    if (dot == std::string::npos || fileName[dot] != '.') return false;
    std::string extension = fileName.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* known : {"gif", "png", "bmp", "jpg", "jpeg"})
        if (extension == known) return true;
    return false;
}

PictureSize StatedPictureSize(const std::string& path) {
    const std::string bytes = ReadFile(path);
    return Examine(Bytes(bytes), Quoted(path));
}

HBITMAP LoadPicture(const std::string& path) {
    const std::string bytes = ReadFile(path);
    return LoadPictureFromMemory(Bytes(bytes), path);
}

HBITMAP LoadPictureFromMemory(std::span<const std::uint8_t> bytes, const std::string& name) {
    const std::string quoted = Quoted(name);
    const PictureSize stated = Examine(bytes, quoted);
    const std::int64_t width = stated.width, height = stated.height;

    const stb::Decoded decoded = stb::DecodeRgba(bytes, DecoderBudget(width, height, bytes.size()));
    if (!decoded.rgba) {
        if (decoded.overBudget)
            Fail(quoted + " is damaged: its data unpacks to more than " + Size(width, height));
        if (decoded.failure == "Out of memory")
            Fail("Not enough memory for picture " + quoted + " (" + Size(width, height) + ")");
        Fail(quoted + " is damaged: " + decoded.failure);
    }
    if (decoded.width != width || decoded.height != height)
        Fail(quoted + " is damaged: its header and its image disagree on the size");

    GdiPtr<Bitmap> bitmap(CreateBitmap(decoded.width, decoded.height, 1, 32, nullptr));
    if (!bitmap) Fail(quoted + " is too large (" + Size(width, height) + ")");
    const std::uint8_t* rgba = decoded.rgba.get();
    for (std::uint32_t& pixel : bitmap->colour) {
        pixel = rgba[3] == 0 ? 0u
                             : (static_cast<std::uint32_t>(rgba[0]) << 16) |
                                   (static_cast<std::uint32_t>(rgba[1]) << 8) | rgba[2];
        rgba += 4;
    }
    bitmap->Touch(0, bitmap->height);
    return bitmap.release();
}

} // namespace platform
