#include "platform/system/UserFolders.h"

#include "platform/system/ProgramFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

namespace {

std::string Home() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return {};
}

// Chosen: XDG folders. A variable that is unset, empty or not an absolute path is ignored, as
// the base-directory rules ask; the fallback is under the home folder.
std::string BaseFolder(const char* variable, const char* underHome) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/')
        return value;
    const std::string home = Home();
    return home.empty() ? std::string() : JoinPath(home, underHome);
}

} // namespace

std::string UserDataFolder(const std::string& game) {
    const std::string base = BaseFolder("XDG_DATA_HOME", ".local/share");
    return base.empty() ? base : JoinPath(base, game);
}

std::string UserConfigFolder(const std::string& game) {
    const std::string base = BaseFolder("XDG_CONFIG_HOME", ".config");
    return base.empty() ? base : JoinPath(base, game);
}

std::vector<std::string> SystemFontFolders() {
    return {};
}

bool SharedProgramFolder(const std::string&) {
    return false;
}

bool FolderWritable(const std::string& folder) {
    // As the effective user: a game run under another user id (or a test acting as one) is
    // judged by what it may really do.
    return !folder.empty() && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

} // namespace platform
