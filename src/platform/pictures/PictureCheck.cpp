// The walks read only what they need to find where the first image ends (for a JPEG, its
// end-of-image marker); sizes are compared as "bytes left" so that no length from the file can
// overflow a position.
#include "platform/pictures/PictureCheck.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace platform {

namespace {

using Bytes = std::span<const std::uint8_t>;
using Result = PictureCheck::Result;
using Verdict = PictureCheck::Verdict;

constexpr Verdict kComplete = Verdict::Complete;
constexpr Verdict kTruncated = Verdict::Truncated;

Verdict Damaged(Result& result, std::string reason) {
    result.reason = std::move(reason);
    return Verdict::Damaged;
}

std::uint32_t Le16(Bytes b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}
std::uint32_t Le32(Bytes b, std::size_t at) {
    return Le16(b, at) | (static_cast<std::uint32_t>(Le16(b, at + 2)) << 16);
}
std::uint32_t Be16(Bytes b, std::size_t at) {
    return (b[at] << 8) | b[at + 1];
}
std::uint32_t Be32(Bytes b, std::size_t at) {
    return (static_cast<std::uint32_t>(Be16(b, at)) << 16) | Be16(b, at + 2);
}

bool StartsWith(Bytes bytes, std::span<const std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

constexpr std::array<std::uint8_t, 6> kGif87{'G', 'I', 'F', '8', '7', 'a'};
constexpr std::array<std::uint8_t, 6> kGif89{'G', 'I', 'F', '8', '9', 'a'};
constexpr std::array<std::uint8_t, 8> kPng{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 3> kJpeg{0xFF, 0xD8, 0xFF};

// The sizes of the BMP information headers the decoder knows (core, 3, 3 with alpha, 4, 5).
bool KnownBmpHeader(std::uint32_t size) {
    return size == 12 || size == 40 || size == 56 || size == 108 || size == 124;
}

// Skips GIF data sub-blocks up to and including their zero-length terminator.
bool SkipSubBlocks(Bytes bytes, std::size_t& pos) {
    for (;;) {
        if (pos >= bytes.size()) return false;
        const std::size_t length = bytes[pos++];
        if (length == 0) return true;
        if (bytes.size() - pos < length) return false;
        pos += length;
    }
}

// A JPEG Huffman segment holds tables of a class byte, 16 code counts and one symbol per
// code. The decoder copies the counts and symbols into fixed arrays of 256 without checking
// that they fit, so a table of more codes must not reach it.
bool HuffmanTablesFit(Bytes segment) {
    std::size_t at = 0;
    while (at < segment.size()) {
        constexpr std::size_t kHead = 17;
        if (segment.size() - at < kHead) return false;
        std::size_t codes = 0;
        for (std::size_t i = 1; i < kHead; ++i) codes += segment[at + i];
        at += kHead;
        if (codes > 256 || segment.size() - at < codes) return false;
        at += codes;
    }
    return true;
}

std::size_t GifColourTableBytes(std::uint8_t flags) {
    return (flags & 0x80) != 0 ? std::size_t{3} << ((flags & 7) + 1) : 0;
}

} // namespace

PictureFormat PictureCheck::Identify(Bytes bytes) {
    if (StartsWith(bytes, kGif87) || StartsWith(bytes, kGif89)) return PictureFormat::Gif;
    if (StartsWith(bytes, kPng)) return PictureFormat::Png;
    if (StartsWith(bytes, kJpeg)) return PictureFormat::Jpeg;
    // "BM" alone is too common a start for text to trust; a header size the decoder does not
    // know means it is not a bitmap, but a file too short to hold one may be a cut-off bitmap.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M' &&
        (bytes.size() < 18 || KnownBmpHeader(Le32(bytes, 14))))
        return PictureFormat::Bmp;
    return PictureFormat::Unknown;
}

Result PictureCheck::Check(PictureFormat format, Bytes bytes) {
    Result result;
    switch (format) {
    case PictureFormat::Gif:
        result.verdict = CheckGif(bytes, result);
        break;
    case PictureFormat::Png:
        result.verdict = CheckPng(bytes, result);
        break;
    case PictureFormat::Bmp:
        result.verdict = CheckBmp(bytes, result);
        break;
    case PictureFormat::Jpeg:
        result.verdict = CheckJpeg(bytes, result);
        break;
    case PictureFormat::Unknown:
        result.verdict = Damaged(result, "unknown format");
        break;
    }
    return result;
}

Verdict PictureCheck::CheckGif(Bytes bytes, Result& result) {
    // Signature and logical screen descriptor.
    constexpr std::size_t kScreenEnd = 13;
    if (bytes.size() < kScreenEnd) return kTruncated;
    result.width = Le16(bytes, 6);
    result.height = Le16(bytes, 8);
    std::size_t pos = kScreenEnd;
    const std::size_t globalTable = GifColourTableBytes(bytes[10]);
    if (bytes.size() - pos < globalTable) return kTruncated;
    pos += globalTable;
    for (;;) {
        if (pos >= bytes.size()) return kTruncated;
        const std::uint8_t block = bytes[pos++];
        if (block == 0x21) { // extension: a label, then sub-blocks
            if (pos >= bytes.size()) return kTruncated;
            ++pos;
            if (!SkipSubBlocks(bytes, pos)) return kTruncated;
        } else if (block == 0x2C) { // image: descriptor, local colours, LZW code size, data
            constexpr std::size_t kDescriptor = 9;
            if (bytes.size() - pos < kDescriptor) return kTruncated;
            const std::size_t localTable = GifColourTableBytes(bytes[pos + 8]);
            pos += kDescriptor;
            if (bytes.size() - pos < localTable + 1) return kTruncated;
            pos += localTable + 1;
            return SkipSubBlocks(bytes, pos) ? kComplete : kTruncated;
        } else if (block == 0x3B) {
            return Damaged(result, "it ends before its first image");
        } else {
            char reason[48];
            std::snprintf(reason, sizeof reason, "unknown block type 0x%02X", block);
            return Damaged(result, reason);
        }
    }
}

Verdict PictureCheck::CheckPng(Bytes bytes, Result& result) {
    std::size_t pos = kPng.size();
    for (;;) {
        // Each chunk: length, type, data, CRC.
        if (bytes.size() - pos < 8) return kTruncated;
        const std::uint32_t length = Be32(bytes, pos);
        if (length > 0x7FFFFFFFu) return Damaged(result, "a chunk is longer than PNG allows");
        const std::uint32_t type = Be32(bytes, pos + 4);
        pos += 8;
        if (type == 0x49484452u && length >= 8 && bytes.size() - pos >= 8) { // "IHDR"
            result.width = Be32(bytes, pos);
            result.height = Be32(bytes, pos + 4);
        }
        if (bytes.size() - pos < std::size_t{length} + 4) return kTruncated;
        pos += std::size_t{length} + 4;
        if (type == 0x49454E44u) return kComplete; // "IEND"
    }
}

Verdict PictureCheck::CheckBmp(Bytes bytes, Result& result) {
    constexpr std::size_t kFileHeader = 14;
    if (bytes.size() < kFileHeader + 4) return kTruncated;
    const std::uint32_t fileSize = Le32(bytes, 2);
    const std::uint32_t pixelOffset = Le32(bytes, 10);
    const std::uint32_t headerSize = Le32(bytes, 14);
    if (!KnownBmpHeader(headerSize))
        return Damaged(result, "unknown header size " + std::to_string(headerSize));
    if (bytes.size() < kFileHeader + headerSize) return kTruncated;

    std::int64_t width = 0, height = 0;
    std::uint32_t bitsPerPixel = 0, compression = 0;
    if (headerSize == 12) {
        width = Le16(bytes, 18);
        height = Le16(bytes, 20);
        bitsPerPixel = Le16(bytes, 24);
    } else {
        width = static_cast<std::int32_t>(Le32(bytes, 18));
        height = static_cast<std::int32_t>(Le32(bytes, 22));
        bitsPerPixel = Le16(bytes, 28);
        compression = Le32(bytes, 30);
    }
    // A negative height means the rows are stored top row first.
    result.width = width;
    result.height = height < 0 ? -height : height;

    std::size_t headerEnd = kFileHeader + headerSize;
    constexpr std::uint32_t kBitFields = 3;
    if (headerSize == 40 && compression == kBitFields) headerEnd += 12; // the three masks
    if (bytes.size() < headerEnd) return kTruncated;

    constexpr std::uint32_t kRle8 = 1, kRle4 = 2;
    if (compression == kRle8 || compression == kRle4)
        return fileSize > bytes.size() ? kTruncated : kComplete;
    // Other compressions and sizes without pixels are the decoder's and the size check's to
    // refuse; there is no row layout to measure.
    if (compression != 0 && compression != kBitFields) return kComplete;
    if (result.width <= 0 || result.height == 0 || bitsPerPixel == 0) return kComplete;
    if (pixelOffset < headerEnd) return Damaged(result, "its pixels start inside its header");

    // Rows are padded to whole 32-bit words.
    const std::uint64_t rowBytes =
        (static_cast<std::uint64_t>(result.width) * bitsPerPixel + 31) / 32 * 4;
    const auto rows = static_cast<std::uint64_t>(result.height);
    if (pixelOffset > bytes.size()) return kTruncated;
    const std::uint64_t left = bytes.size() - pixelOffset;
    return rows > left / rowBytes ? kTruncated : kComplete;
}

Verdict PictureCheck::CheckJpeg(Bytes bytes, Result& result) {
    std::size_t pos = 2; // after the start-of-image marker
    bool scanned = false;
    for (;;) {
        // Between segments the decoder skips stray bytes and fill bytes, so this does too.
        // After a scan, the same loop steps over its entropy-coded data: there an FF is
        // followed by 00 (a stuffed FF) or a restart marker, which are not segments.
        while (pos < bytes.size() && bytes[pos] != 0xFF) ++pos;
        while (pos < bytes.size() && bytes[pos] == 0xFF) ++pos;
        if (pos >= bytes.size()) return kTruncated;
        const std::uint8_t marker = bytes[pos++];
        if (marker == 0xD9) {
            return scanned ? kComplete : Damaged(result, "it ends before its image data");
        }
        const bool standalone =
            marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
        if (standalone) continue;
        if (bytes.size() - pos < 2) return kTruncated;
        const std::size_t length = Be16(bytes, pos);
        if (length < 2) return Damaged(result, "a segment has a length below 2");
        if (bytes.size() - pos < length) return kTruncated;
        const Bytes segment = bytes.subspan(pos + 2, length - 2);
        pos += length;
        // Start of frame: any of C0 to CF but C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic coding conditioning). Precision, height and width come first.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && segment.size() >= 5 && result.width == 0) {
            result.height = Be16(segment, 1);
            result.width = Be16(segment, 3);
        }
        if (marker == 0xC4 && !HuffmanTablesFit(segment))
            return Damaged(result, "a Huffman table is malformed");
        if (marker == 0xDA) scanned = true;
    }
}

} // namespace platform
