// Shows one frame at a time from a sprite sheet: a sprite whose picture is a grid of equal frames,
// NumberX across and NumberY down. The current frame on each axis is kept in fixed point (1/10000
// of a frame), advanced by a step on every Rotate and wrapped around the sheet.
#pragma once

#include "graphics/kelSprite3.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <memory>

namespace game {

class kelAnimation3 {
public:
    ~kelAnimation3() { Terminate(); }

    // pRotateX / 10000 of a full cycle through the frames per Rotate (10000: every frame once);
    // negative values run backwards.
    void RotateSet(std::int32_t pRotateX, std::int32_t pRotateY);
    void Rotate();
    // Jumps to a frame; numbers outside the sheet wrap around it.
    void SpriteSet(std::int32_t pSpriteX, std::int32_t pSpriteY);
    // Checks that the sheet divides into its frames and takes the frame size from it.
    void Refresh();
    // Draws the current frame; with pMaskHDC the target is another sprite, whose mask becomes
    // opaque under the frame's opaque pixels.
    void BitBlt(platform::HDC pHDC, platform::HDC pMaskHDC, std::int32_t pLeft,
                std::int32_t pTop) const;
    void StretchBlt(platform::HDC pHDC, platform::HDC pMaskHDC, std::int32_t pLeft,
                    std::int32_t pTop, std::int32_t pWidth, std::int32_t pHeight) const;
    // Takes the sheet (shared: the animator never terminates it) and its frame counts.
    void Initialize(std::shared_ptr<kelSprite3> pSprite);
    void Terminate() { mSprite.reset(); }

    std::int32_t SpriteXLimit() const { return mSpriteXLimit; }
    std::int32_t SpriteYLimit() const { return mSpriteYLimit; }
    std::int32_t SpriteX() const { return static_cast<std::int32_t>(mPositionX / kUnit); }
    void SetSpriteX(std::int32_t pSpriteX);
    std::int32_t SpriteY() const { return static_cast<std::int32_t>(mPositionY / kUnit); }
    void SetSpriteY(std::int32_t pSpriteY);
    platform::HDC MainHDC() const { return mSprite ? mSprite->MainHDC() : nullptr; }
    platform::HDC MaskHDC() const { return mSprite ? mSprite->MaskHDC() : nullptr; }
    std::int32_t Width() const { return mWidth; }
    void SetWidth(std::int32_t pWidth);
    std::int32_t Height() const { return mHeight; }
    void SetHeight(std::int32_t pHeight);
    void Size(std::int32_t pWidth, std::int32_t pHeight);

    // Positions and steps in 1/10000 of a frame.
    std::int64_t PositionX() const { return mPositionX; }
    std::int64_t PositionY() const { return mPositionY; }
    std::int64_t StepX() const { return mStepX; }
    std::int64_t StepY() const { return mStepY; }

    static constexpr std::int64_t kUnit = 10000;

private:
    void Draw(platform::HDC pHDC, platform::HDC pMaskHDC, std::int32_t pLeft, std::int32_t pTop,
              std::int32_t pWidth, std::int32_t pHeight, bool pStretch) const;

    std::shared_ptr<kelSprite3> mSprite;
    std::int32_t mSpriteXLimit = 0, mSpriteYLimit = 0;
    // Mended: Animator arithmetic. Positions and steps are kept in 64 bits: a step times a frame
    // count, or a position plus a step, can pass the 32-bit range, which used to overflow.
    std::int64_t mPositionX = 0, mPositionY = 0;
    std::int64_t mStepX = 0, mStepY = 0;
    std::int32_t mWidth = 0, mHeight = 0;
};

// The animator's error numbers.
constexpr std::uint32_t kErrorAnimationFrames = 0x80040003u;
constexpr std::uint32_t kErrorAnimationDivide = 0x80040002u;

} // namespace game
