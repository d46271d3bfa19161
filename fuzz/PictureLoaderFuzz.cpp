// Feeds arbitrary bytes to the picture loader. Every input must either load or be refused with
// a RuntimeError; a crash, a sanitizer report, a leak or a bitmap that breaks the rules below is
// a finding.
#include "platform/gdi/GdiObjects.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/runtime/RuntimeError.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

// Big enough for every code path (padding, interlacing, several JPEG blocks), small enough that
// no input spends its time filling a huge bitmap.
constexpr std::int64_t kFuzzPictureLimit = std::int64_t{1} << 18;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::SetPictureLimit(kFuzzPictureLimit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int liveBefore = platform::GdiLiveObjects();
    try {
        platform::HBITMAP bitmap =
            platform::LoadPictureFromMemory(std::span(data, size), "fuzz input");
        Require(bitmap != nullptr && !bitmap->monochrome);
        Require(bitmap->width > 0 && bitmap->height > 0);
        Require(std::int64_t{bitmap->width} * bitmap->height <= kFuzzPictureLimit);
        Require(bitmap->colour.size() ==
                static_cast<std::size_t>(bitmap->width) * static_cast<std::size_t>(bitmap->height));
        for (const std::uint32_t pixel : bitmap->colour) Require((pixel >> 24) == 0);
        platform::DeleteObject(bitmap);
    } catch (const platform::RuntimeError& error) {
        Require(error.Number() == platform::kPlatformError);
    }
    Require(platform::GdiLiveObjects() == liveBefore);
    return 0;
}
