#include "platform/system/ProgramFolder.h"

#include "platform/system/FileSystem.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include <windows.h>

namespace platform {

std::string RunningProgramFolder() {
    // The buffer grows until the whole name fits: a folder may be deeper than MAX_PATH.
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            std::error_code error;
            return PathText(std::filesystem::current_path(error));
        }
        if (length < name.size())
            return PathText(std::filesystem::path(std::wstring(name.data(), length)).parent_path());
        name.resize(name.size() * 2);
    }
}

} // namespace platform
