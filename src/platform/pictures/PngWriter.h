// Writes a bitmap as a PNG, for the tools that show a person what they made (a role map, a word
// font's rendering, the program's icon).
// Covers: the tools' picture saving (not a Windows call). Behind it: stb_image_write.
#pragma once

#include "platform/gdi/GdiObjects.h"

#include <string>

namespace platform {

// Every pixel exactly, opaque, 8 bits per channel; a monochrome bitmap is written in black and
// white. When `transparent` is given, pixels of that colour (0xRRGGBB) are written fully
// transparent instead, which an icon wants. Throws RuntimeError(kPlatformError, ...) naming the
// file when it cannot be written; a file that failed part way is removed.
void SavePng(const Bitmap& bitmap, const std::string& path, long transparent = -1);

} // namespace platform
