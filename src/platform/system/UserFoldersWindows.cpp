#include "platform/system/UserFolders.h"

#include "platform/system/FileSystem.h"
#include "platform/system/ProgramFolder.h"

#include <cstdlib>
#include <random>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace platform {

namespace {

// Chosen: The player's folder on Windows. Progress and settings share one folder under the
// roaming application data (%APPDATA%\brontide), where Windows programs keep them.
std::string RoamingFolder() {
    PWSTR path = nullptr;
    std::string folder;
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &path) == S_OK)
        folder = PathText(std::filesystem::path(path));
    ::CoTaskMemFree(path);
    if (folder.empty())
        if (const wchar_t* variable = ::_wgetenv(L"APPDATA"); variable != nullptr && *variable)
            folder = PathText(std::filesystem::path(variable));
    return folder;
}

} // namespace

std::string UserDataFolder(const std::string& game) {
    const std::string base = RoamingFolder();
    return base.empty() ? base : JoinPath(base, game);
}

std::string UserConfigFolder(const std::string& game) {
    return UserDataFolder(game);
}

bool FolderWritable(const std::string& folder) {
    // Windows decides by the folder's access list, which no quick look reads in full: a file is
    // made there and removed.
    if (folder.empty()) return false;
    std::random_device seed;
    const std::string trial = JoinPath(folder, ".write-test-" + std::to_string(seed()));
    const int fd = OpenForWriting(trial, NewFile::Exclusive);
    if (fd < 0) return false;
    CloseFile(fd);
    RemoveFile(trial);
    return true;
}

} // namespace platform
