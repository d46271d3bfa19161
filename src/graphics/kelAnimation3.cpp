#include "graphics/kelAnimation3.h"

#include "platform/runtime/Rounding.h"
#include "platform/runtime/RuntimeError.h"

#include <cmath>
#include <string>

namespace game {

using namespace platform;

namespace {

using Unit = std::int64_t;
constexpr Unit kUnit = kelAnimation3::kUnit;

// ((pRotate + 10000) / 20000) · 10000 · limit · 2, rounded, less one cycle: pRotate · limit.
Unit Step(std::int32_t pRotate, std::int32_t pLimit) {
    const double n = (pRotate + 10000.0) / 20000.0 * 10000.0 * pLimit * 2.0;
    return static_cast<Unit>(std::nearbyint(n)) - Unit{pLimit} * kUnit;
}

// Mended: An animator without frames. An axis whose frame count is 0 (no sheet yet) keeps its
// position instead of dividing by zero.
void Advance(Unit& pPosition, Unit pStep, std::int32_t pLimit) {
    if (pLimit == 0) return;
    const Unit cycle = Unit{pLimit} * kUnit;
    pPosition += pStep;
    if (pPosition < 0) {
        pPosition = pPosition % cycle + cycle;
        if (pPosition == cycle) pPosition = 0;
    } else if (pPosition / kUnit >= pLimit) {
        pPosition = pPosition % cycle;
    }
}

void Jump(Unit& pPosition, std::int32_t pFrame, std::int32_t pLimit) {
    if (pLimit == 0) return;
    Unit frame = Unit{pFrame} % pLimit;
    if (pFrame < 0) {
        frame += pLimit;
        if (frame == pLimit) frame = 0;
    }
    pPosition = frame * kUnit;
}

[[noreturn]] void CannotDivide(const char* pSide, std::int32_t pSize, std::int32_t pLimit) {
    throw RuntimeError(kErrorAnimationDivide, std::string("Can't divide bitmap ") + pSide + " '" +
                                                  std::to_string(pSize) + "' evenly into '" +
                                                  std::to_string(pLimit) + "' sprites.");
}

} // namespace

void kelAnimation3::RotateSet(std::int32_t pRotateX, std::int32_t pRotateY) {
    mStepX = Step(pRotateX, mSpriteXLimit);
    mStepY = Step(pRotateY, mSpriteYLimit);
}

void kelAnimation3::Rotate() {
    Advance(mPositionX, mStepX, mSpriteXLimit);
    Advance(mPositionY, mStepY, mSpriteYLimit);
}

void kelAnimation3::SpriteSet(std::int32_t pSpriteX, std::int32_t pSpriteY) {
    Jump(mPositionX, pSpriteX, mSpriteXLimit);
    Jump(mPositionY, pSpriteY, mSpriteYLimit);
}

void kelAnimation3::SetSpriteX(std::int32_t pSpriteX) {
    Jump(mPositionX, pSpriteX, mSpriteXLimit);
}

void kelAnimation3::SetSpriteY(std::int32_t pSpriteY) {
    Jump(mPositionY, pSpriteY, mSpriteYLimit);
}

void kelAnimation3::Refresh() {
    if (mSpriteXLimit == 0)
        throw RuntimeError(kErrorAnimationFrames,
                           "Sprite passed to kelAnimation did not have NumberX initialized.");
    if (mSpriteYLimit == 0)
        throw RuntimeError(kErrorAnimationFrames,
                           "Sprite passed to kelAnimation did not have NumberY initialized.");
    // Mended: An animator without a sheet keeps its frame size instead of reading a sheet that
    // is not there.
    if (!mSprite) return;
    const std::int32_t width = mSprite->Width(), height = mSprite->Height();
    if (width % Unit{mSpriteXLimit} != 0) CannotDivide("width", width, mSpriteXLimit);
    // Chosen: The animator's height error follows the width's, with "height" for "width".
    if (height % Unit{mSpriteYLimit} != 0) CannotDivide("height", height, mSpriteYLimit);
    mWidth = Clamp32(width / Unit{mSpriteXLimit});
    mHeight = Clamp32(height / Unit{mSpriteYLimit});
}

void kelAnimation3::Draw(HDC pHDC, HDC pMaskHDC, std::int32_t pLeft, std::int32_t pTop,
                         std::int32_t pWidth, std::int32_t pHeight, bool pStretch) const {
    if (!mSprite) return;
    const std::int32_t srcLeft = Clamp32(Unit{mWidth} * (mPositionX / kUnit));
    const std::int32_t srcTop = Clamp32(Unit{mHeight} * (mPositionY / kUnit));
    const HDC sheetMain = mSprite->MainHDC(), sheetMask = mSprite->MaskHDC();
    const auto blit = [&](HDC dest, HDC src, std::uint32_t rop) {
        if (pStretch)
            platform::StretchBlt(dest, pLeft, pTop, pWidth, pHeight, src, srcLeft, srcTop, mWidth,
                                 mHeight, rop);
        else
            platform::BitBlt(dest, pLeft, pTop, mWidth, mHeight, src, srcLeft, srcTop, rop);
    };
    if (sheetMask == nullptr) {
        // Mended: A sheet without mask draws its frames whole. The blit through the missing mask
        // did nothing, and the frame's colours were ORed into whatever lay below; now the frame
        // is copied, and into a sprite it makes its whole rectangle opaque, as the sheet itself
        // draws without mask.
        if (pMaskHDC != nullptr) blit(pMaskHDC, sheetMain, BLACKNESS);
        blit(pHDC, sheetMain, SRCCOPY);
        return;
    }
    COLORREF background = 0, text = 0;
    if (pMaskHDC != nullptr) {
        blit(pMaskHDC, sheetMask, SRCAND);
        // Mended: A frame drawn into a sprite keeps the sprite's pixels around the frame's shape.
        // A sprite's colour context keeps black as its background colour (the mask is derived
        // with it), which would turn the mask pass into a clear of the whole frame rectangle; for
        // that pass the see-through bits keep the colour image and the opaque ones clear it.
        background = SetBkColor(pHDC, RGB(255, 255, 255));
        text = SetTextColor(pHDC, RGB(0, 0, 0));
    }
    if (!pStretch) {
        // The mask pass and the colour pass in one go over the frame's opaque runs.
        MaskedBitBlt(pHDC, pLeft, pTop, mWidth, mHeight, sheetMain, sheetMask, srcLeft, srcTop);
    } else {
        blit(pHDC, sheetMask, SRCAND);
        blit(pHDC, sheetMain, SRCPAINT);
    }
    if (pMaskHDC != nullptr) {
        SetBkColor(pHDC, background);
        SetTextColor(pHDC, text);
    }
}

void kelAnimation3::BitBlt(HDC pHDC, HDC pMaskHDC, std::int32_t pLeft, std::int32_t pTop) const {
    Draw(pHDC, pMaskHDC, pLeft, pTop, mWidth, mHeight, false);
}

void kelAnimation3::StretchBlt(HDC pHDC, HDC pMaskHDC, std::int32_t pLeft, std::int32_t pTop,
                               std::int32_t pWidth, std::int32_t pHeight) const {
    Draw(pHDC, pMaskHDC, pLeft, pTop, pWidth, pHeight, true);
}

void kelAnimation3::Initialize(std::shared_ptr<kelSprite3> pSprite) {
    mSprite = std::move(pSprite);
    mSpriteXLimit = mSprite ? mSprite->NumberX : 0;
    mSpriteYLimit = mSprite ? mSprite->NumberY : 0;
    Refresh();
}

void kelAnimation3::SetWidth(std::int32_t pWidth) {
    mWidth = pWidth;
    Refresh();
}

void kelAnimation3::SetHeight(std::int32_t pHeight) {
    mHeight = pHeight;
    Refresh();
}

void kelAnimation3::Size(std::int32_t pWidth, std::int32_t pHeight) {
    mWidth = pWidth;
    mHeight = pHeight;
    Refresh();
}

} // namespace game
