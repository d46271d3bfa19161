// Writes the game's own sounds for the content maker: 16-bit PCM WAV, one channel, the same bytes
// every time for the same samples (no peak chunk, no time stamp, no software name).
// Covers: the content maker's sound saving (not a call of the original). Behind it: libsndfile,
// into memory, and the system room's safe replacement of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Replaces `path` with a mono WAV of `samples` at `rate` Hz (8000 to 192000): written beside it
// and renamed over it, so a failed write leaves the old file as it was. Throws
// RuntimeError(kPlatformError, ...) naming the file when it cannot be written.
void SaveWav(const std::vector<std::int16_t>& samples, int rate, const std::string& path);

} // namespace platform
