#include "platform/system/ProgramFolder.h"

#include <filesystem>
#include <system_error>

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
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path().string();
    return exe.parent_path().string();
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

} // namespace platform
