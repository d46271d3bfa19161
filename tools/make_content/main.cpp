// Draws the game's own pictures from their descriptions:
//
//     make_content <description-dir> <content-dir>
//
// reads every <description-dir>/*.txt in name order and writes the picture each one names under
// <content-dir> (images/, Monsters/, the icon). Every colour is named in its description, and a
// monster's colours with the part each is meant to be, which the maker checks against the
// game's colour rules before anything is written.
#include "Description.h"
#include "Painter.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <description-dir> <content-dir>\n",
                     argc > 0 ? argv[0] : "make_content");
        return 2;
    }
    try {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        std::filesystem::directory_iterator folder(argv[1], error);
        if (error) {
            std::fprintf(stderr, "make_content: cannot read the descriptions in %s: %s\n", argv[1],
                         error.message().c_str());
            return 1;
        }
        for (const auto& entry : folder)
            if (entry.path().extension() == ".txt") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        if (files.empty()) {
            std::fprintf(stderr, "make_content: no descriptions (*.txt) in %s\n", argv[1]);
            return 1;
        }
        for (const auto& file : files) {
            content::Painter painter(content::ReadDescription(file.string()));
            const std::filesystem::path written = painter.Make(argv[2]);
            std::printf("wrote %s\n", written.string().c_str());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_content: %s\n", error.what());
        return 1;
    }
    return 0;
}
