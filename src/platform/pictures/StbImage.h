// The platform layer's only door to stb_image. Nothing outside src/platform includes this:
// the rest of the game sees pictures only as bitmaps from PictureLoader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform::stb {

struct FreePixels {
    void operator()(std::uint8_t* pixels) const;
};
using Pixels = std::unique_ptr<std::uint8_t, FreePixels>;

// A picture's size as its header states it, without decoding. A bottom-up BMP reports a
// negative height, as the file stores it.
struct Info {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::string failure; // the decoder's reason when !ok
};
Info ReadInfo(std::span<const std::uint8_t> bytes);

// The first image as 8-bit RGBA rows, top row first.
struct Decoded {
    Pixels rgba; // width * height * 4 bytes; null on failure
    int width = 0;
    int height = 0;
    std::string failure;     // the decoder's reason when rgba is null
    bool overBudget = false; // the decoder asked for a block larger than allowed
};
// Every single block the decoder allocates must fit in allocationBudget bytes, so damaged
// compressed data cannot make it grow its buffers far past what the stated size needs.
// bytes.size() must fit in an int.
Decoded DecodeRgba(std::span<const std::uint8_t> bytes, std::size_t allocationBudget);

} // namespace platform::stb
