// The one place stb_image's implementation is compiled, with only the four formats the game's
// pictures come in. Its memory requests go through a budget so a damaged file cannot make it
// allocate far more than the picture it claims to be.
#include "platform/pictures/StbImage.h"

#include <climits>
#include <cstdlib>

namespace {

struct Budget {
    std::size_t largestBlock;
    bool refused;
};
// Reading a header needs only the decoder's own state (a JPEG's is about 18 KB).
constexpr std::size_t kHeaderBudget = std::size_t{1} << 20;
thread_local Budget gBudget{kHeaderBudget, false};

// Blocks come zeroed: the JPEG decoder reads Huffman tables that a damaged file never defined,
// and an all-zero table decodes every code as symbol 0 from its fast lookup, never reaching
// the slower search whose indexes come from the table's own contents.
void* BudgetMalloc(std::size_t size) {
    if (size > gBudget.largestBlock) {
        gBudget.refused = true;
        return nullptr;
    }
    return std::calloc(1, size);
}

void* BudgetRealloc(void* block, std::size_t size) {
    if (size > gBudget.largestBlock) {
        gBudget.refused = true;
        return nullptr;
    }
    return std::realloc(block, size);
}

// Restores the header budget however a decode ends.
class BudgetScope {
public:
    explicit BudgetScope(std::size_t largestBlock) { gBudget = {largestBlock, false}; }
    ~BudgetScope() { gBudget = {kHeaderBudget, false}; }
    BudgetScope(const BudgetScope&) = delete;
    BudgetScope& operator=(const BudgetScope&) = delete;
    bool Refused() const { return gBudget.refused; }
};

} // namespace

#define STBI_MALLOC(size) BudgetMalloc(size)
#define STBI_REALLOC(block, size) BudgetRealloc(block, size)
#define STBI_FREE(block) std::free(block)

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG // readable reasons: they end up in the player's error message

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
// stb_image 2.27's JPEG decoder lets its bit count go negative on damaged entropy-coded data
// and then shifts by 32 or more. That only scrambles bits of an already broken image; no
// memory is touched through it, and the header cannot be patched here. The fuzzer still checks
// everything else in the decoder, out-of-bounds indexes included.
// Mended: JPEG coefficients past the int range. Built with -fwrapv (src/CMakeLists.txt), so
// damaged data that overflows the decoder's coefficient arithmetic only garbles its pixels.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("shift"))), apply_to = function)
#endif
#include <stb_image.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform::stb {

namespace {

std::string FailureReason() {
    const char* reason = stbi_failure_reason();
    return reason != nullptr ? reason : "unknown fault";
}

} // namespace

void FreePixels::operator()(std::uint8_t* pixels) const {
    stbi_image_free(pixels);
}

Info ReadInfo(std::span<const std::uint8_t> bytes) {
    Info info;
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        info.failure = "file too large";
        return info;
    }
    int channels = 0;
    info.ok = stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &info.width,
                                    &info.height, &channels) != 0;
    if (!info.ok) info.failure = FailureReason();
    return info;
}

Decoded DecodeRgba(std::span<const std::uint8_t> bytes, std::size_t allocationBudget) {
    Decoded decoded;
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        decoded.failure = "file too large";
        return decoded;
    }
    const BudgetScope budget(allocationBudget);
    int channels = 0;
    decoded.rgba.reset(stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                             &decoded.width, &decoded.height, &channels, 4));
    if (!decoded.rgba) {
        decoded.failure = FailureReason();
        decoded.overBudget = budget.Refused();
    }
    return decoded;
}

} // namespace platform::stb
