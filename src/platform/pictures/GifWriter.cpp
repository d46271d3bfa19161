#include "platform/pictures/GifWriter.h"

#include "platform/runtime/RuntimeError.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

constexpr std::size_t kMaxColours = 256;
constexpr int kMaxGifSide = 65535; // the GIF header holds each side in 16 bits

[[noreturn]] void Fail(const std::string& text) {
    throw RuntimeError(kPlatformError, text);
}

std::string Quoted(const std::string& name) {
    return "'" + name + "'";
}

std::uint32_t PixelAt(const Bitmap& bitmap, std::size_t i) {
    if (bitmap.monochrome) return bitmap.bits[i] != 0 ? 0xFFFFFFu : 0u;
    return bitmap.colour[i] & 0xFFFFFFu;
}

struct FreeColourMap {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// Closing flushes the file, so the happy path closes by hand to see that error; this only
// cleans up after a failure.
struct CloseGif {
    void operator()(GifFileType* file) const { EGifCloseFile(file, nullptr); }
};

// The picture as palette indices, with the palette sorted so that the same picture always
// gives the same bytes.
struct Indexed {
    std::vector<std::uint32_t> palette;
    std::vector<GifPixelType> indices;
};

Indexed ToIndexed(const Bitmap& bitmap, const std::string& path) {
    const std::size_t count = static_cast<std::size_t>(bitmap.width) * bitmap.height;
    std::unordered_map<std::uint32_t, GifPixelType> index;
    for (std::size_t i = 0; i < count; ++i) {
        index.try_emplace(PixelAt(bitmap, i), 0);
        if (index.size() > kMaxColours)
            Fail("Cannot write " + Quoted(path) + ": the picture has more than " +
                 std::to_string(kMaxColours) + " colours, which a GIF cannot hold exactly");
    }
    Indexed result;
    for (const auto& entry : index) result.palette.push_back(entry.first);
    std::sort(result.palette.begin(), result.palette.end());
    for (std::size_t i = 0; i < result.palette.size(); ++i)
        index[result.palette[i]] = static_cast<GifPixelType>(i);
    result.indices.resize(count);
    for (std::size_t i = 0; i < count; ++i) result.indices[i] = index[PixelAt(bitmap, i)];
    return result;
}

// GIF colour tables come in powers of two, at least two entries; the spare ones stay black.
std::unique_ptr<ColorMapObject, FreeColourMap> ColourMap(const std::vector<std::uint32_t>& palette,
                                                         const std::string& path) {
    int size = 2;
    while (static_cast<std::size_t>(size) < palette.size()) size *= 2;
    std::unique_ptr<ColorMapObject, FreeColourMap> map(GifMakeMapObject(size, nullptr));
    if (!map) Fail("Not enough memory to write " + Quoted(path));
    for (int i = 0; i < size; ++i) {
        const std::uint32_t pixel =
            static_cast<std::size_t>(i) < palette.size() ? palette[static_cast<std::size_t>(i)] : 0;
        map->Colors[i].Red = static_cast<GifByteType>(pixel >> 16);
        map->Colors[i].Green = static_cast<GifByteType>(pixel >> 8);
        map->Colors[i].Blue = static_cast<GifByteType>(pixel);
    }
    return map;
}

[[noreturn]] void FailWriting(const std::string& path, int gifError) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    const char* why = GifErrorString(gifError);
    Fail("Cannot write " + Quoted(path) + ": " + (why != nullptr ? why : "unknown GIF error"));
}

} // namespace

void SaveGif(const Bitmap& bitmap, const std::string& path) {
    if (bitmap.width > kMaxGifSide || bitmap.height > kMaxGifSide)
        Fail("Cannot write " + Quoted(path) + ": a GIF is at most " + std::to_string(kMaxGifSide) +
             " pixels on a side, the picture is " + std::to_string(bitmap.width) + " x " +
             std::to_string(bitmap.height));
    Indexed picture = ToIndexed(bitmap, path);
    const auto map = ColourMap(picture.palette, path);

    // Opened here rather than by giflib, which would make the file readable by its owner only.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0)
        Fail("Cannot create " + Quoted(path) + ": " + std::generic_category().message(errno));
    int error = 0;
    std::unique_ptr<GifFileType, CloseGif> file(EGifOpenFileHandle(descriptor, &error));
    if (!file) {
        ::close(descriptor);
        FailWriting(path, error);
    }
    if (EGifPutScreenDesc(file.get(), bitmap.width, bitmap.height, map->BitsPerPixel, 0,
                          map.get()) == GIF_ERROR ||
        EGifPutImageDesc(file.get(), 0, 0, bitmap.width, bitmap.height, false, nullptr) ==
            GIF_ERROR)
        FailWriting(path, file->Error);
    for (int y = 0; y < bitmap.height; ++y) {
        GifPixelType* row = picture.indices.data() + static_cast<std::size_t>(y) * bitmap.width;
        if (EGifPutLine(file.get(), row, bitmap.width) == GIF_ERROR) FailWriting(path, file->Error);
    }
    // EGifCloseFile frees the file record whether or not the close succeeds.
    if (EGifCloseFile(file.release(), &error) == GIF_ERROR) FailWriting(path, error);
}

} // namespace platform
