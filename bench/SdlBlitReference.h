// SDL's own colour-key blit of a sprite onto a bitmap, kept only so that the benchmarks can set
// our masked sprite draw beside it. The game never uses it.
#pragma once

#include "platform/gdi/GdiObjects.h"

struct SDL_Surface;

namespace platform {

class SdlBlitReference {
public:
    // Pure black is the sprite's key colour; with rle the sprite is run-length encoded.
    SdlBlitReference(const Bitmap& sprite, Bitmap& destination, bool rle);
    ~SdlBlitReference();
    SdlBlitReference(const SdlBlitReference&) = delete;
    SdlBlitReference& operator=(const SdlBlitReference&) = delete;

    void Blit(int x, int y);

private:
    SDL_Surface* sprite_ = nullptr;
    SDL_Surface* destination_ = nullptr;
    Bitmap& target_;
};

} // namespace platform
