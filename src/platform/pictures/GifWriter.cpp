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

// One palette for the given bitmaps together, and each bitmap's indices into it.
struct IndexedFrames {
    std::vector<std::uint32_t> palette;
    std::vector<std::vector<GifPixelType>> indices;
};

// Fails only when fail is set; otherwise an empty result says there are too many colours.
IndexedFrames ToIndexed(const std::vector<const Bitmap*>& bitmaps, const std::string& path,
                        bool fail) {
    std::unordered_map<std::uint32_t, GifPixelType> index;
    for (const Bitmap* bitmap : bitmaps) {
        const std::size_t count = static_cast<std::size_t>(bitmap->width) * bitmap->height;
        for (std::size_t i = 0; i < count; ++i) {
            index.try_emplace(PixelAt(*bitmap, i), 0);
            if (index.size() <= kMaxColours) continue;
            if (!fail) return {};
            Fail("Cannot write " + Quoted(path) + ": the picture has more than " +
                 std::to_string(kMaxColours) + " colours, which a GIF cannot hold exactly");
        }
    }
    IndexedFrames result;
    for (const auto& entry : index) result.palette.push_back(entry.first);
    std::sort(result.palette.begin(), result.palette.end());
    for (std::size_t i = 0; i < result.palette.size(); ++i)
        index[result.palette[i]] = static_cast<GifPixelType>(i);
    for (const Bitmap* bitmap : bitmaps) {
        const std::size_t count = static_cast<std::size_t>(bitmap->width) * bitmap->height;
        std::vector<GifPixelType>& indices = result.indices.emplace_back(count);
        for (std::size_t i = 0; i < count; ++i) indices[i] = index[PixelAt(*bitmap, i)];
    }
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

void CheckSize(const Bitmap& bitmap, const std::string& path) {
    if (bitmap.width > kMaxGifSide || bitmap.height > kMaxGifSide)
        Fail("Cannot write " + Quoted(path) + ": a GIF is at most " + std::to_string(kMaxGifSide) +
             " pixels on a side, the picture is " + std::to_string(bitmap.width) + " x " +
             std::to_string(bitmap.height));
}

std::unique_ptr<GifFileType, CloseGif> OpenGif(const std::string& path) {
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
    return file;
}

// One image, with a colour table of its own when localMap is given.
void PutImage(GifFileType* file, const std::vector<GifPixelType>& indices, int width, int height,
              const ColorMapObject* localMap, const std::string& path) {
    if (EGifPutImageDesc(file, 0, 0, width, height, false, localMap) == GIF_ERROR)
        FailWriting(path, file->Error);
    for (int y = 0; y < height; ++y) {
        GifPixelType* row =
            const_cast<GifPixelType*>(indices.data()) + static_cast<std::size_t>(y) * width;
        if (EGifPutLine(file, row, width) == GIF_ERROR) FailWriting(path, file->Error);
    }
}

void CloseFile(std::unique_ptr<GifFileType, CloseGif> file, const std::string& path) {
    int error = 0;
    // EGifCloseFile frees the file record whether or not the close succeeds.
    if (EGifCloseFile(file.release(), &error) == GIF_ERROR) FailWriting(path, error);
}

} // namespace

void SaveGif(const Bitmap& bitmap, const std::string& path) {
    CheckSize(bitmap, path);
    const IndexedFrames picture = ToIndexed({&bitmap}, path, true);
    const auto map = ColourMap(picture.palette, path);
    auto file = OpenGif(path);
    if (EGifPutScreenDesc(file.get(), bitmap.width, bitmap.height, map->BitsPerPixel, 0,
                          map.get()) == GIF_ERROR)
        FailWriting(path, file->Error);
    PutImage(file.get(), picture.indices[0], bitmap.width, bitmap.height, nullptr, path);
    CloseFile(std::move(file), path);
}

void SaveAnimatedGif(const std::vector<const Bitmap*>& frames, int delayCentiseconds,
                     const std::string& path) {
    if (frames.empty()) Fail("Cannot write " + Quoted(path) + ": there are no frames");
    const Bitmap& first = *frames.front();
    CheckSize(first, path);
    for (const Bitmap* frame : frames)
        if (frame->width != first.width || frame->height != first.height)
            Fail("Cannot write " + Quoted(path) + ": the frames differ in size (" +
                 std::to_string(first.width) + " x " + std::to_string(first.height) + " and " +
                 std::to_string(frame->width) + " x " + std::to_string(frame->height) + ")");
    if (delayCentiseconds < 0 || delayCentiseconds > 65535)
        Fail("Cannot write " + Quoted(path) + ": a frame delay of " +
             std::to_string(delayCentiseconds) + " hundredths does not fit a GIF");

    // One colour table for the whole animation when its colours fit, else one per frame.
    IndexedFrames shared = ToIndexed(frames, path, false);
    std::vector<IndexedFrames> own;
    if (shared.indices.empty())
        for (const Bitmap* frame : frames) own.push_back(ToIndexed({frame}, path, true));
    const auto screenMap = ColourMap(own.empty() ? shared.palette : own[0].palette, path);

    auto file = OpenGif(path);
    EGifSetGifVersion(file.get(), true);
    if (EGifPutScreenDesc(file.get(), first.width, first.height, screenMap->BitsPerPixel, 0,
                          screenMap.get()) == GIF_ERROR)
        FailWriting(path, file->Error);
    // The application block that makes viewers play the animation over and over.
    static const GifByteType kLoop[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kForever[] = {1, 0, 0};
    if (EGifPutExtensionLeader(file.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(file.get(), sizeof kLoop, kLoop) == GIF_ERROR ||
        EGifPutExtensionBlock(file.get(), sizeof kForever, kForever) == GIF_ERROR ||
        EGifPutExtensionTrailer(file.get()) == GIF_ERROR)
        FailWriting(path, file->Error);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.DelayTime = delayCentiseconds;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType block[4];
        EGifGCBToExtension(&control, block);
        if (EGifPutExtension(file.get(), GRAPHICS_EXT_FUNC_CODE, sizeof block, block) == GIF_ERROR)
            FailWriting(path, file->Error);
        if (own.empty()) {
            PutImage(file.get(), shared.indices[f], first.width, first.height, nullptr, path);
        } else {
            const auto map = ColourMap(own[f].palette, path);
            PutImage(file.get(), own[f].indices[0], first.width, first.height, map.get(), path);
        }
    }
    CloseFile(std::move(file), path);
}

} // namespace platform
