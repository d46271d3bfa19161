// The one place stb_image_write's implementation is compiled; only its PNG writer is used.
#include "platform/pictures/PngWriter.h"

#include "platform/runtime/RuntimeError.h"
#include "platform/system/FileSystem.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform {

namespace {

// Travels through the encoder as its opaque context pointer, so that the write callback reaches
// the open file and can leave word of a failure for WriteRgba.
struct Sink {
    std::FILE* file;
    bool failed;
};

// The callback returns nothing to the encoder, so a short write is remembered in the sink instead.
// Once failed is set, later blocks are dropped and the flag stays set.
void Write(void* context, void* data, int size) {
    auto* sink = static_cast<Sink*>(context);
    if (!sink->failed && std::fwrite(data, 1, static_cast<std::size_t>(size), sink->file) !=
                             static_cast<std::size_t>(size))
        sink->failed = true;
}

// Removes the partial file before throwing, so the file must be closed by then.
[[noreturn]] void Fail(const std::string& path, const std::string& why) {
    RemoveFile(path);
    throw RuntimeError(kPlatformError, "Cannot write '" + path + "': " + why);
}

// Encodes 8-bit RGBA rows into an open file, which it closes; a failure removes the file.
void WriteRgba(std::FILE* file, const std::vector<std::uint8_t>& rgba, int width, int height,
               const std::string& path) {
    Sink sink{file, false};
    // The last argument is the stride: rows lie width * 4 bytes apart with no padding. A result of
    // 0 means the encoder itself gave up.
    const int written =
        stbi_write_png_to_func(Write, &sink, width, height, 4, rgba.data(), width * 4);
    // Closing comes before both checks, so the handle is released on the failing paths too. Its
    // result counts because fclose flushes buffered bytes, and a full disk may show up only there.
    const bool closed = std::fclose(file) == 0;
    if (written == 0) Fail(path, "the picture could not be encoded");
    if (sink.failed || !closed) Fail(path, "the disk refused the data");
}

// Reads errno for the reason, so call it straight after the failed open, before another call can
// change it.
[[noreturn]] void CannotCreate(const std::string& path) {
    throw RuntimeError(kPlatformError,
                       "Cannot create '" + path + "': " + std::generic_category().message(errno));
}

} // namespace

void SavePng(const Bitmap& bitmap, const std::string& path, long transparent) {
    // Widening the width first makes the multiplication run in size_t rather than int.
    const std::size_t count = static_cast<std::size_t>(bitmap.width) * bitmap.height;
    std::vector<std::uint8_t> rgba(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        // Masking off the top byte leaves a plain 0xRRGGBB value, which the comparison with
        // transparent below relies on. 0xFF8000 is stored as the bytes FF, 80, 00.
        const std::uint32_t pixel = bitmap.monochrome ? (bitmap.bits[i] != 0 ? 0xFFFFFFu : 0u)
                                                      : (bitmap.colour[i] & 0xFFFFFFu);
        rgba[i * 4 + 0] = static_cast<std::uint8_t>(pixel >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(pixel >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(pixel);
        // A negative transparent matches no pixel. A matching pixel keeps its colour bytes and
        // loses only its alpha.
        rgba[i * 4 + 3] =
            transparent >= 0 && pixel == static_cast<std::uint32_t>(transparent) ? 0 : 255;
    }
    // Opened after the conversion, so running out of memory above leaves an existing file
    // untouched.
    std::FILE* file = OpenFileForWriting(path, NewFile::Replace);
    if (file == nullptr) CannotCreate(path);
    WriteRgba(file, rgba, bitmap.width, bitmap.height, path);
}

bool SaveNewPng(const std::vector<std::uint32_t>& pixels, int width, int height,
                const std::string& path) {
    // The buffer is sized from pixels, while the encoder reads width * height * 4 bytes, so pixels
    // must hold at least width * height entries.
    std::vector<std::uint8_t> rgba(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        rgba[i * 4 + 0] = static_cast<std::uint8_t>(pixels[i] >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(pixels[i]);
        rgba[i * 4 + 3] = 255;
    }
    std::FILE* file =
        OpenFileForWriting(path, NewFile::Exclusive); // never over a file that is there
    if (file == nullptr) {
        // A taken path is an expected answer and gives false; other reasons for a failed open
        // throw.
        if (errno == EEXIST) return false;
        CannotCreate(path);
    }
    WriteRgba(file, rgba, width, height, path);
    return true;
}

} // namespace platform
