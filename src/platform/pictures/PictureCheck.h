// Mended: The picture loader walks a picture file's structure before it is decoded. stb_image
// reads zeros past the end of its input instead of failing, so a cut-off file would otherwise
// load as a picture with a black or garbled bottom; this tells such files apart so the player
// hears "truncated".
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

enum class PictureFormat { Unknown, Gif, Png, Bmp, Jpeg };

class PictureCheck {
public:
    enum class Verdict { Complete, Truncated, Damaged };
    struct Result {
        Verdict verdict = Verdict::Complete;
        std::string reason; // what is wrong, for Damaged
        // The size the header states, when the walk got that far (0 x 0 otherwise), so that an
        // oversized picture is refused as such even when it is also cut off.
        std::int64_t width = 0;
        std::int64_t height = 0;
    };

    // By the file's signature; an empty or shorter file is Unknown.
    static PictureFormat Identify(std::span<const std::uint8_t> bytes);

    // Complete means every byte the decoder reads for the first image is inside the file.
    // Damaged is for structure the walk cannot follow, and for a JPEG Huffman table the
    // decoder cannot hold; anything the walk does not look at is left to the decoder to judge.
    static Result Check(PictureFormat format, std::span<const std::uint8_t> bytes);

private:
    // Each returns the verdict and fills in the reason and the stated size.
    static Verdict CheckGif(std::span<const std::uint8_t> bytes, Result& result);
    static Verdict CheckPng(std::span<const std::uint8_t> bytes, Result& result);
    static Verdict CheckBmp(std::span<const std::uint8_t> bytes, Result& result);
    static Verdict CheckJpeg(std::span<const std::uint8_t> bytes, Result& result);
};

} // namespace platform
