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

std::string KnownFolder(const KNOWNFOLDERID& id) {
    PWSTR path = nullptr;
    std::string folder;
    if (::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK)
        folder = PathText(std::filesystem::path(path));
    ::CoTaskMemFree(path);
    return folder;
}

// The path as Windows compares names: separators alike, letters in one case, no dots.
std::wstring Comparable(const std::string& path) {
    std::wstring text = FilePath(path).lexically_normal().make_preferred().native();
    ::CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    while (!text.empty() && text.back() == L'\\') text.pop_back();
    return text;
}

// Chosen: The player's folder on Windows. Progress and settings share one folder under the
// roaming application data (%APPDATA%\brontide), where Windows programs keep them.
std::string RoamingFolder() {
    std::string folder = KnownFolder(FOLDERID_RoamingAppData);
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

// Chosen: The installed copy on Windows. A program folder inside Program Files (either of them)
// is the installer's: it keeps the player's files in %APPDATA%\brontide, writable or not.
bool SharedProgramFolder(const std::string& folder) {
    const std::wstring inside = Comparable(folder);
    for (const KNOWNFOLDERID* id : {&FOLDERID_ProgramFiles, &FOLDERID_ProgramFilesX86}) {
        const std::string programs = KnownFolder(*id);
        if (programs.empty()) continue;
        const std::wstring root = Comparable(programs);
        if (inside.size() > root.size() && inside.compare(0, root.size(), root) == 0 &&
            inside[root.size()] == L'\\')
            return true;
    }
    return false;
}

std::vector<std::string> SystemFontFolders() {
    std::vector<std::string> folders;
    std::string fonts = KnownFolder(FOLDERID_Fonts);
    if (fonts.empty()) {
        wchar_t windows[MAX_PATH] = {};
        const UINT length = ::GetWindowsDirectoryW(windows, MAX_PATH);
        if (length > 0 && length < MAX_PATH)
            fonts = JoinPath(PathText(std::filesystem::path(windows)), "Fonts");
    }
    if (!fonts.empty()) folders.push_back(fonts);
    const std::string local = KnownFolder(FOLDERID_LocalAppData);
    if (!local.empty()) folders.push_back(JoinPath(local, "Microsoft\\Windows\\Fonts"));
    return folders;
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
