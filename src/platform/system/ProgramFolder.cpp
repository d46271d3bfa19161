/*
 * Answers the folder last given to SetProgramFolder, or the executable's own while that is empty.
 */
#include "platform/system/ProgramFolder.h"

#include "platform/system/FileSystem.h"

namespace platform {

namespace {
std::string& Override() {
    static std::string folder;
    return folder;
}
} // namespace

void SetProgramFolder(const std::string& folder) {
    Override() = folder;
}

std::string ProgramFolder() {
    if (!Override().empty()) return Override();
    return RunningProgramFolder();
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    // An absolute name replaces the folder: "/a" with "/b" gives "/b", not "/a/b".
    return PathText(FilePath(folder) / FilePath(name));
}

} // namespace platform
