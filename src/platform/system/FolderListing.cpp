#include "platform/system/FolderListing.h"

#include "platform/system/FileSystem.h"
#include "platform/system/ProgramFolder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace platform {

bool NameLess(const std::string& a, const std::string& b) {
    const auto upperLess = [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) <
               std::toupper(static_cast<unsigned char>(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), upperLess))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), upperLess))
        return false;
    // Mended: Names that differ only in case. Linux lets "Ogre.gif" and "ogre.gif" stand side by
    // side; their bytes decide, so the order never depends on the file system.
    return a < b;
}

std::vector<FolderEntry> ListFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, bool>> names;
    std::error_code error;
    fs::directory_iterator it(FilePath(folder), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = PathText(it->path().filename());
        if (name.empty() || name.front() == '.') continue;
        std::error_code kindError;
        const bool isFolder = it->is_directory(kindError);
        // A linked folder could lead back up the tree and make the walk endless.
        if (isFolder && it->is_symlink(kindError)) continue;
        // Sockets, pipes and devices are not files a picture can be read from.
        if (!isFolder && !it->is_regular_file(kindError)) continue;
        names.emplace_back(name, isFolder);
    }
    // Chosen: Folder order. Linux lists a folder in no useful order; Windows lists it by name,
    // which decides the order the monsters come in.
    std::sort(names.begin(), names.end(),
              [](const auto& a, const auto& b) { return NameLess(a.first, b.first); });
    std::vector<FolderEntry> entries;
    entries.reserve(names.size());
    for (const auto& [name, isFolder] : names)
        entries.push_back(FolderEntry{JoinPath(folder, name), isFolder});
    return entries;
}

std::string BareName(const std::string& path) {
    const auto slash = path.find_last_of(kPathSeparators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace platform
