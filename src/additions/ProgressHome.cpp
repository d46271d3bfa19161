#include "additions/ProgressHome.h"

#include "platform/system/ProgramFolder.h"
#include "platform/system/UserFolders.h"

#include <filesystem>
#include <system_error>

namespace additions {

namespace {
constexpr char kHistory[] = "History.ini";
} // namespace

ProgressHome::ProgressHome(std::string programFolder, std::string dataFolder, bool shared)
    : programFolder_(std::move(programFolder)), dataFolder_(std::move(dataFolder)),
      shared_(shared) {}

bool ProgressHome::InDataFolder() const {
    if (dataFolder_.empty()) return false;
    // Added: The installed layout. An installed copy never keeps progress among its shipped
    // files, even where this player could write there (a root, or a copy unpacked by hand).
    return shared_ || !platform::FolderWritable(programFolder_);
}

std::string ProgressHome::ReadPath() const {
    if (!InDataFolder()) return platform::JoinPath(programFolder_, kHistory);
    const std::string kept = platform::JoinPath(dataFolder_, kHistory);
    std::error_code error;
    if (shared_ || std::filesystem::exists(kept, error)) return kept;
    return platform::JoinPath(programFolder_, kHistory);
}

std::string ProgressHome::WriteFolder() const {
    return InDataFolder() ? dataFolder_ : programFolder_;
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
