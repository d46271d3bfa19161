/*
 * Sets SDL's keyed blit up on two surfaces: the sprite gets a copy of its own, while the
 * destination surface writes straight into the bitmap's pixels. The destination bitmap must
 * therefore outlive this object and keep its pixel storage where it is.
 */
#include "SdlBlitReference.h"

#include <SDL.h>

#include <stdexcept>

namespace platform {

SdlBlitReference::SdlBlitReference(const Bitmap& sprite, Bitmap& destination, bool rle)
    : target_(destination) {
    if (sprite.monochrome || destination.monochrome)
        throw std::invalid_argument("SdlBlitReference needs colour bitmaps");
    // Both wrap our pixels in place: 0x00RRGGBB is SDL's RGB888.
    sprite_ =
        SDL_CreateRGBSurfaceWithFormat(0, sprite.width, sprite.height, 32, SDL_PIXELFORMAT_RGB888);
    destination_ = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(destination.colour.data()), destination.width,
        destination.height, 32, destination.width * 4, SDL_PIXELFORMAT_RGB888);
    if (sprite_ == nullptr || destination_ == nullptr) throw std::runtime_error(SDL_GetError());
    SDL_LockSurface(sprite_);
    for (int y = 0; y < sprite.height; ++y)
        SDL_memcpy(static_cast<std::uint8_t*>(sprite_->pixels) + y * sprite_->pitch,
                   sprite.ColourRow(y), static_cast<std::size_t>(sprite.width) * 4);
    SDL_UnlockSurface(sprite_);
    SDL_SetColorKey(sprite_, SDL_TRUE, 0);
    if (rle) SDL_SetSurfaceRLE(sprite_, 1);
}

SdlBlitReference::~SdlBlitReference() {
    SDL_FreeSurface(sprite_);
    SDL_FreeSurface(destination_);
}

void SdlBlitReference::Blit(int x, int y) {
    // SDL clips the blit and writes the clipped rectangle back into this one, so the touched rows
    // are taken from y and the sprite's height instead.
    SDL_Rect where{x, y, sprite_->w, sprite_->h};
    SDL_BlitSurface(sprite_, nullptr, destination_, &where);
    target_.Touch(y, y + sprite_->h);
}

} // namespace platform
