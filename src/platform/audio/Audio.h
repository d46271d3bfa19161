// The audio library's stand-in: the game only starts it, so opening the default output device
// is all there is for now.
// Covers: BASS_Init and BASS_Free. Behind them: OpenAL Soft (Audio.cpp).
#pragma once

#include <cstdint>

namespace platform {

// Chosen: Audio start-up opens the default output device (device -1) and a playing context on
// it: non-zero on success, 0 on failure, without any message.
int BASS_Init(int device, std::uint32_t frequency, std::uint32_t flags, void* window,
              const void* classId);

// Closes what BASS_Init opened (at the end of the process).
void BASS_Free();

} // namespace platform
