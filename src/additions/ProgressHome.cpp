#include "additions/ProgressHome.h"

#include "platform/system/ProgramFolder.h"
#include "platform/system/UserFolders.h"

#include <filesystem>
#include <system_error>

namespace additions {

namespace {
constexpr char kHistory[] = "History.ini";
} // namespace

ProgressHome::ProgressHome(std::string programFolder, std::string dataFolder)
    : programFolder_(std::move(programFolder)), dataFolder_(std::move(dataFolder)) {}

std::string ProgressHome::ReadPath() const {
    if (platform::FolderWritable(programFolder_) || dataFolder_.empty())
        return platform::JoinPath(programFolder_, kHistory);
    const std::string kept = platform::JoinPath(dataFolder_, kHistory);
    std::error_code error;
    if (std::filesystem::exists(kept, error)) return kept;
    return platform::JoinPath(programFolder_, kHistory);
}

std::string ProgressHome::WriteFolder() const {
    if (platform::FolderWritable(programFolder_) || dataFolder_.empty()) return programFolder_;
    return dataFolder_;
}

std::string ProgressHome::WritePath() const {
    const std::string folder = WriteFolder();
    if (folder != programFolder_) {
        // A folder that cannot be made shows up as the save's own error, naming the file.
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    return platform::JoinPath(folder, kHistory);
}

} // namespace additions
