/*
 * Takes the parent of the path that /proc/self/exe links to, so /opt/game/run gives /opt/game; if
 * the link cannot be read, the current folder serves.
 */
#include "platform/system/ProgramFolder.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string RunningProgramFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path().string();
    return exe.parent_path().string();
}

} // namespace platform
