// The blocks of an animated GIF, walked by hand, for the tests of the GIF writer and of the
// monster preview: each image with the graphic control block before it, so that one frame can
// be cut out as a GIF of its own and read back through the game's loader, which reads a file's
// first image.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {

struct GifFrames {
    std::vector<std::uint8_t> head; // signature, screen descriptor and global colour table
    std::vector<std::vector<std::uint8_t>> frames; // control block and image, each
    std::vector<int> delays;                       // hundredths, from each control block
    bool loops = false;                            // the NETSCAPE2.0 block is there
    std::vector<bool> localTables;

    std::vector<std::uint8_t> Frame(std::size_t i) const {
        std::vector<std::uint8_t> file = head;
        file.insert(file.end(), frames[i].begin(), frames[i].end());
        file.push_back(0x3B);
        return file;
    }
};

inline GifFrames WalkGif(const std::vector<std::uint8_t>& b) {
    GifFrames gif;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 6), "GIF89a");
    std::size_t at = 13;
    if ((b[10] & 0x80) != 0) at += 3u << ((b[10] & 7) + 1);
    gif.head.assign(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(at));
    const auto skipSubBlocks = [&b](std::size_t i) {
        while (b.at(i) != 0) i += b[i] + 1u;
        return i + 1;
    };
    std::size_t frameStart = at;
    while (b.at(at) != 0x3B) {
        if (b[at] == 0x21) {
            if (b[at + 1] == 0xF9) {
                frameStart = at;
                gif.delays.push_back(b[at + 4] | (b[at + 5] << 8));
            } else if (b[at + 1] == 0xFF && b[at + 2] == 11) {
                gif.loops =
                    std::string(b.begin() + static_cast<std::ptrdiff_t>(at + 3),
                                b.begin() + static_cast<std::ptrdiff_t>(at + 14)) == "NETSCAPE2.0";
            }
            at = skipSubBlocks(at + 2);
        } else {
            EXPECT_EQ(b[at], 0x2C) << "at byte " << at;
            const std::uint8_t packed = b.at(at + 9);
            gif.localTables.push_back((packed & 0x80) != 0);
            at += 10;
            if ((packed & 0x80) != 0) at += 3u << ((packed & 7) + 1);
            at = skipSubBlocks(at + 1);
            gif.frames.emplace_back(b.begin() + static_cast<std::ptrdiff_t>(frameStart),
                                    b.begin() + static_cast<std::ptrdiff_t>(at));
            frameStart = at;
        }
    }
    return gif;
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

} // namespace testing_support
