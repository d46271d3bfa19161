#include "platform/pictures/GifWriter.h"

#include "platform/runtime/RuntimeError.h"
#include "platform/system/FileSystem.h"

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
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

// The colours of the given bitmaps together, sorted. Fails only when fail is set; otherwise an
// empty palette says there are too many colours.
std::vector<std::uint32_t> Palette(const std::vector<const Bitmap*>& bitmaps,
                                   const std::string& path, bool fail) {
    std::unordered_set<std::uint32_t> colours;
    for (const Bitmap* bitmap : bitmaps) {
        const std::size_t count = static_cast<std::size_t>(bitmap->width) * bitmap->height;
        for (std::size_t i = 0; i < count; ++i) {
            colours.insert(PixelAt(*bitmap, i));
            if (colours.size() <= kMaxColours) continue;
            if (!fail) return {};
            Fail("Cannot write " + Quoted(path) + ": the picture has more than " +
                 std::to_string(kMaxColours) + " colours, which a GIF cannot hold exactly");
        }
    }
    std::vector<std::uint32_t> palette(colours.begin(), colours.end());
    std::sort(palette.begin(), palette.end());
    return palette;
}

// The picture's own palette and its indices into it; fails when it has too many colours.
Indexed ToIndexed(const Bitmap& bitmap, const std::string& path) {
    Indexed result;
    result.palette = Palette({&bitmap}, path, true);
    std::unordered_map<std::uint32_t, GifPixelType> index;
    for (std::size_t i = 0; i < result.palette.size(); ++i)
        index[result.palette[i]] = static_cast<GifPixelType>(i);
    const std::size_t count = static_cast<std::size_t>(bitmap.width) * bitmap.height;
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
    RemoveFile(path);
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
    const int descriptor = OpenForWriting(path, NewFile::Replace);
    if (descriptor < 0)
        Fail("Cannot create " + Quoted(path) + ": " + std::generic_category().message(errno));
    int error = 0;
    std::unique_ptr<GifFileType, CloseGif> file(EGifOpenFileHandle(descriptor, &error));
    if (!file) {
        CloseFile(descriptor);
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
    const Indexed picture = ToIndexed(bitmap, path);
    const auto map = ColourMap(picture.palette, path);
    auto file = OpenGif(path);
    if (EGifPutScreenDesc(file.get(), bitmap.width, bitmap.height, map->BitsPerPixel, 0,
                          map.get()) == GIF_ERROR)
        FailWriting(path, file->Error);
    PutImage(file.get(), picture.indices, bitmap.width, bitmap.height, nullptr, path);
    CloseFile(std::move(file), path);
}

struct AnimatedGifWriter::State {
    std::unique_ptr<GifFileType, CloseGif> file;
    std::vector<std::uint32_t> table; // the whole animation's colour table, sorted
    std::unordered_map<std::uint32_t, GifPixelType> tableIndex;
};

AnimatedGifWriter::AnimatedGifWriter(std::string path, int delayCentiseconds,
                                     std::vector<std::uint32_t> table)
    : path_(std::move(path)), delay_(delayCentiseconds), state_(std::make_unique<State>()) {
    if (delay_ < 0 || delay_ > 65535)
        Fail("Cannot write " + Quoted(path_) + ": a frame delay of " + std::to_string(delay_) +
             " hundredths does not fit a GIF");
    std::sort(table.begin(), table.end());
    state_->table = std::move(table);
}

AnimatedGifWriter::~AnimatedGifWriter() {
    if (!state_->file) return;
    // An animation left unfinished is no animation: its part-written file goes.
    state_->file.reset();
    RemoveFile(path_);
}

void AnimatedGifWriter::Begin(const Bitmap& first) {
    CheckSize(first, path_);
    width_ = first.width;
    height_ = first.height;
    // Without a table given, the first frame's colours make it.
    if (state_->table.empty()) state_->table = Palette({&first}, path_, true);
    for (std::size_t i = 0; i < state_->table.size(); ++i)
        state_->tableIndex.emplace(state_->table[i], static_cast<GifPixelType>(i));
    const auto screenMap = ColourMap(state_->table, path_);
    state_->file = OpenGif(path_);
    GifFileType* file = state_->file.get();
    EGifSetGifVersion(file, true);
    if (EGifPutScreenDesc(file, width_, height_, screenMap->BitsPerPixel, 0, screenMap.get()) ==
        GIF_ERROR)
        Failed(file->Error);
    // The application block that makes viewers play the animation over and over.
    static const GifByteType kLoop[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kForever[] = {1, 0, 0};
    if (EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(file, sizeof kLoop, kLoop) == GIF_ERROR ||
        EGifPutExtensionBlock(file, sizeof kForever, kForever) == GIF_ERROR ||
        EGifPutExtensionTrailer(file) == GIF_ERROR)
        Failed(file->Error);
}

void AnimatedGifWriter::Failed(int gifError) {
    state_->file.reset();
    FailWriting(path_, gifError);
}

void AnimatedGifWriter::Add(const Bitmap& frame) {
    if (finished_) Fail("Cannot write " + Quoted(path_) + ": the animation is finished");
    if (!state_->file) Begin(frame);
    if (frame.width != width_ || frame.height != height_)
        Fail("Cannot write " + Quoted(path_) + ": the frames differ in size (" +
             std::to_string(width_) + " x " + std::to_string(height_) + " and " +
             std::to_string(frame.width) + " x " + std::to_string(frame.height) + ")");
    GifFileType* file = state_->file.get();
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = delay_;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType block[4];
    EGifGCBToExtension(&control, block);
    if (EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, sizeof block, block) == GIF_ERROR)
        Failed(file->Error);
    // The animation's table serves every frame whose colours it holds; another carries its own.
    const std::size_t count = static_cast<std::size_t>(frame.width) * frame.height;
    std::vector<GifPixelType> indices(count);
    bool inTable = true;
    for (std::size_t i = 0; i < count && inTable; ++i) {
        const auto found = state_->tableIndex.find(PixelAt(frame, i));
        inTable = found != state_->tableIndex.end();
        if (inTable) indices[i] = found->second;
    }
    try {
        if (inTable) {
            PutImage(file, indices, width_, height_, nullptr, path_);
        } else {
            const Indexed own = ToIndexed(frame, path_);
            const auto map = ColourMap(own.palette, path_);
            PutImage(file, own.indices, width_, height_, map.get(), path_);
        }
    } catch (...) {
        state_->file.reset();
        RemoveFile(path_);
        throw;
    }
    ++frames_;
}

void AnimatedGifWriter::Finish() {
    if (!state_->file) Fail("Cannot write " + Quoted(path_) + ": there are no frames");
    finished_ = true;
    CloseFile(std::move(state_->file), path_);
}

void SaveAnimatedGif(const std::vector<const Bitmap*>& frames, int delayCentiseconds,
                     const std::string& path) {
    if (frames.empty()) Fail("Cannot write " + Quoted(path) + ": there are no frames");
    // Every frame in hand: one colour table for the whole animation when their colours fit.
    AnimatedGifWriter writer(path, delayCentiseconds, Palette(frames, path, false));
    for (const Bitmap* frame : frames) writer.Add(*frame);
    writer.Finish();
}

} // namespace platform
