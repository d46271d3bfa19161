// Where a tool finds the game's images when none is named.
#pragma once

#include <string>

namespace game {

// The images/ beside the tool's own folder, as a release's tools/ lies beside its images/; else
// the folder the tool was built beside (`built`).
std::string DefaultImagesFolder(const std::string& built);

} // namespace game
