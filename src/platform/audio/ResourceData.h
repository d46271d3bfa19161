// The program's resources: the bytes of resource NUMBER of kind TYPE are the file
// resources/TYPE/NUMBER.<anything> in the program folder (resources/WAVE/101.wav).
// Covers: LoadResData. Behind it: the folder listing and the program folder (system room).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Nothing when there is no such resource or it cannot be read. The kind's folder is found
// without regard to case, as Windows finds resource types; a kind that is empty or names
// another folder (a separator, "." or "..") finds nothing.
std::optional<std::vector<std::uint8_t>> LoadResData(std::int32_t id, const std::string& type);

} // namespace platform
