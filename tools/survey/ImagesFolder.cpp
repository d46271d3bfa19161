#include "survey/ImagesFolder.h"

#include "platform/system/FileSystem.h"
#include "platform/system/ProgramFolder.h"

#include <filesystem>
#include <system_error>

namespace game {

std::string DefaultImagesFolder(const std::string& built) {
    // The release's own images first: the build's path, compiled in, may name a folder on
    // another machine (or, under Wine, the build machine's own).
    std::error_code error;
    const std::string beside = platform::PathText(
        (platform::FilePath(platform::RunningProgramFolder()).parent_path() / "images")
            .lexically_normal());
    if (std::filesystem::is_directory(platform::FilePath(beside), error)) return beside;
    return built;
}

} // namespace game
