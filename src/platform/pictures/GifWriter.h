// Writes a bitmap as a single-frame GIF, for the tool that draws the game's own pictures.
// Covers: the tools' picture saving (not a Windows call). Behind it: giflib.
#pragma once

#include "platform/gdi/GdiObjects.h"

#include <string>

namespace platform {

// Writes every pixel exactly: the palette is built from the colours the picture uses. The
// game tells grip from flesh from body by exact colour, so a picture with more than 256
// colours is refused rather than quantised. No palette index is marked transparent, as pure
// black is already the game's see-through colour. A monochrome bitmap is written in black and
// white. Throws RuntimeError(kPlatformError, ...) naming the file when the picture has too many
// colours or is too large for a GIF, or the file cannot be written; a file that failed part
// way is removed.
void SaveGif(const Bitmap& bitmap, const std::string& path);

} // namespace platform
