// The entries of one folder, as the game's folder walk needs them.
// Covers: Dir over one folder. Behind it: std::filesystem.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct FolderEntry {
    std::string path; // the folder's path joined with the entry's name
    bool folder = false;
};

// The visible entries of a folder, sorted by name as Windows lists them: compared character by
// character after upper-casing; names equal but for case follow by their bytes (upper case
// first). Names that begin with "." are hidden entries and are left out. A folder that does not
// exist or cannot be read has no entries.
std::vector<FolderEntry> ListFolder(const std::string& folder);

// Whether name a comes before name b in a folder listing (the order ListFolder gives).
bool NameLess(const std::string& a, const std::string& b);

// The part of a path after its last separator.
std::string BareName(const std::string& path);

} // namespace platform
