// Writes a bitmap as a PNG, for the tools that show a person what they made (a role map, a word
// font's rendering, the program's icon) and the players' screenshots.
// Covers: the tools' picture saving (not a Windows call). Behind it: stb_image_write.
#pragma once

#include "platform/gdi/GdiObjects.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Every pixel exactly, opaque, 8 bits per channel; a monochrome bitmap is written in black and
// white. When `transparent` is given, pixels of that colour (0xRRGGBB) are written fully
// transparent instead, which an icon wants. Throws RuntimeError(kPlatformError, ...) naming the
// file when it cannot be written; a file that failed part way is removed.
void SavePng(const Bitmap& bitmap, const std::string& path, long transparent = -1);

// The same for a copy of a colour bitmap's pixels (0x00RRGGBB, row by row), written only as a
// new file: false, and nothing written, when the path is taken already. Safe on any thread.
bool SaveNewPng(const std::vector<std::uint32_t>& pixels, int width, int height,
                const std::string& path);

} // namespace platform
