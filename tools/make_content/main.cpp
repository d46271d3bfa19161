// Draws the game's own pictures from their descriptions:
//
//     make_content <description-dir> <content-dir>
//
// reads every *.txt in <description-dir> and its folders, in name order, and writes the picture or
// sound each one names under <content-dir> (images/, Monsters/, the icon, Sounds/). Every colour
// is named in its description, and a monster's colours with the part each is meant to be, which
// the maker checks against the game's colour rules before anything is written; a sound is made
// by the synthesiser from its layers.
#include "Description.h"
#include "Painter.h"
#include "Synth.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>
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
        std::filesystem::recursive_directory_iterator folder(argv[1], error);
        if (error) {
            std::fprintf(stderr, "make_content: cannot read the descriptions in %s: %s\n", argv[1],
                         error.message().c_str());
            return 1;
        }
        for (const auto& entry : folder)
            if (entry.is_regular_file() && entry.path().extension() == ".txt")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        if (files.empty()) {
            std::fprintf(stderr, "make_content: no descriptions (*.txt) in %s\n", argv[1]);
            return 1;
        }
        std::map<std::filesystem::path, std::filesystem::path> madeBy;
        for (const auto& file : files) {
            content::Description description = content::ReadDescription(file.string());
            const std::filesystem::path written =
                content::IsSoundDescription(description)
                    ? content::MakeSound(description, argv[2])
                    : content::Painter(std::move(description)).Make(argv[2]);
            // Chosen: One description for each file. Two would leave only the last one's.
            const auto [first, fresh] = madeBy.emplace(written, file);
            if (!fresh) {
                std::fprintf(stderr, "make_content: %s: %s is made by %s as well\n",
                             file.string().c_str(), written.string().c_str(),
                             first->second.string().c_str());
                return 1;
            }
            std::printf("wrote %s\n", written.string().c_str());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_content: %s\n", error.what());
        return 1;
    }
    return 0;
}
