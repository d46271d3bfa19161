#include "platform/audio/ResourceData.h"

#include "platform/system/FolderListing.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RegularFile.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Mended: Resource names stay inside resources/. A kind is a folder name, never a path.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

} // namespace

std::optional<std::vector<std::uint8_t>> LoadResData(std::int32_t id, const std::string& type) {
    if (!PlainName(type)) return std::nullopt;
    const std::string resources = JoinPath(ProgramFolder(), "resources");
    const std::string number = std::to_string(id);
    for (const FolderEntry& kind : ListFolder(resources)) {
        if (!kind.folder || Upper(BareName(kind.path)) != Upper(type)) continue;
        for (const FolderEntry& file : ListFolder(kind.path)) {
            const std::string name = BareName(file.path);
            if (file.folder || name.rfind(number + ".", 0) != 0) continue;
            // Mended: Pipes and devices. Reading one would wait for ever: only a regular file is
            // a resource.
            const WholeFile whole = ReadWholeFile(file.path);
            if (whole.outcome != WholeFile::Outcome::Read) return std::nullopt;
            return std::vector<std::uint8_t>(whole.bytes.begin(), whole.bytes.end());
        }
    }
    return std::nullopt;
}

} // namespace platform
