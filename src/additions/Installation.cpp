/*
 * Picks the folder to read the game's files from by looking for an images directory, first beside
 * the program and then in a share folder. It also merges two lists of monster files into one
 * ordered by bare name. Neither function keeps state between calls.
 */
#include "additions/Installation.h"

#include "platform/system/FileSystem.h"
#include "platform/system/FolderListing.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/UserFolders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace additions {

namespace {

bool HasPictures(const std::string& folder) {
    std::error_code error;
    // With the error code passed, a folder that cannot be examined counts as having no pictures
    // instead of throwing.
    return std::filesystem::is_directory(platform::FilePath(platform::JoinPath(folder, "images")),
                                         error);
}

} // namespace

Installation FindInstallation(const std::string& programFolder) {
    if (HasPictures(programFolder))
        return {programFolder, platform::SharedProgramFolder(programFolder)};
    // /usr/games gives /usr/share/games/brontide: the ".." is folded as text, without following
    // links.
    const std::string shared = platform::PathText(
        (platform::FilePath(programFolder) / ".." / "share" / "games" / "brontide")
            .lexically_normal());
    if (HasPictures(shared)) return {shared, true};
    return {programFolder, false};
}

std::vector<std::string> JoinMonsterFiles(const std::vector<std::string>& shipped,
                                          const std::vector<std::string>& players) {
    std::vector<std::string> joined;
    joined.reserve(shipped.size() + players.size());
    for (const std::string& path : shipped) {
        const std::string name = platform::BareName(path);
        // Shipped A and B with the player's B and C give A, the player's B, C.
        const bool replaced = std::any_of(players.begin(), players.end(), [&](const auto& own) {
            return platform::BareName(own) == name;
        });
        if (!replaced) joined.push_back(path);
    }
    joined.insert(joined.end(), players.begin(), players.end());
    // Stable: names equal in both lists keep the shipped walk's order before the player's.
    std::stable_sort(joined.begin(), joined.end(), [](const auto& a, const auto& b) {
        return platform::NameLess(platform::BareName(a), platform::BareName(b));
    });
    return joined;
}

} // namespace additions
