// Where a tool finds the game's images when none is named.
#pragma once

#include <string>

namespace game {

// The folder the tool was built beside (`built`), where it is; else the images/ beside the
// tool's own folder, as a release's tools/ lies beside its images/; else `built` all the same,
// for the message that names it.
std::string DefaultImagesFolder(const std::string& built);

} // namespace game
