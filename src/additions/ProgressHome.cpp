#include "additions/ProgressHome.h"

#include "platform/runtime/RuntimeError.h"
#include "platform/system/FileSystem.h"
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
    if (shared_ || std::filesystem::exists(platform::FilePath(kept), error)) return kept;
    return platform::JoinPath(programFolder_, kHistory);
}

std::string ProgressHome::WriteFolder() const {
    return InDataFolder() ? dataFolder_ : programFolder_;
}

std::string ProgressHome::WritePath() const {
    return platform::JoinPath(WriteFolder(), kHistory);
}

void ProgressHome::MakeWriteFolder() const {
    const std::string folder = WriteFolder();
    if (folder == programFolder_) return;
    // Mended: A progress folder that cannot be made. Its cause was dropped and the save then
    // said only "No such file or directory": the save fails with the real cause.
    std::error_code error;
    std::filesystem::create_directories(platform::FilePath(folder), error);
    if (error)
        throw platform::RuntimeError(platform::kPlatformError,
                                     "Cannot write '" + WritePath() +
                                         "': cannot make its folder: " + error.message());
}

} // namespace additions
