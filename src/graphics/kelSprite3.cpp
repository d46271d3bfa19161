/*
 * Keeps a picture in an off-screen device context, either loaded from a file or as a blank
 * surface, and for a sprite also a one-bit mask telling opaque from see-through pixels. The
 * setters for size, path, colours and sprite mode store their value and call Refresh, which
 * rebuilds or reuses the bitmaps and then derives the mask from the finished colour image. The
 * drawing methods change none of this state: they combine colour image and mask on a target
 * context, and on the target's own mask if one is given. Anything drawn on the colour image of a
 * sprite needs a later Refresh before the mask follows it.
 */
#include "graphics/kelSprite3.h"

#include "platform/pictures/PictureLoader.h"
#include "platform/runtime/Rounding.h"
#include "platform/runtime/RuntimeError.h"

#include <algorithm>
#include <cstdint>

namespace game {

using namespace platform;

// Thrown wherever a bitmap cannot be created: for a loaded picture, a blank surface or a mask.
const char* const kVideoMemoryText =
    "I'm sorry, your Video card does not have enough RAM to create the Monster. My inefficient "
    "code is the problem, NOT your videocard. If you lowered your desktop screen resolution "
    "(800 x 600 or less), and lowered your color quality (16-bit or less), the game might "
    "work.";

namespace {

// Borrows the screen's context as the model for compatible contexts and bitmaps. The destructor
// gives it back on every way out of a scope, including the throws in Refresh.
struct ScreenDC {
    ScreenDC() : hdc(GetDC(nullptr)) {}
    ~ScreenDC() { ReleaseDC(nullptr, hdc); }
    HDC hdc;
};

} // namespace

kelSprite3::kelSprite3() {
    ScreenDC screen;
    // This context lives as long as the object; Terminate only swaps bitmaps out of it.
    mMainHDC = CreateCompatibleDC(screen.hdc);
}

kelSprite3::~kelSprite3() {
    // Must come first, so that the bitmaps are out of their contexts before the main context is
    // deleted.
    Terminate();
    if (mMaskHDC != nullptr) DeleteDC(mMaskHDC);
    DeleteDC(mMainHDC);
}

void kelSprite3::Initialize(bool pSprite, std::int32_t pWidth, std::int32_t pHeight,
                            std::int32_t pBackColor, const std::string& pPath,
                            std::int32_t pTransparentColor) {
    // With a path, pWidth and pHeight last only until the picture is loaded, as its own size
    // replaces them.
    Terminate();
    mSprite = pSprite;
    mWidth = pWidth;
    mHeight = pHeight;
    mBackColor = pBackColor;
    mPath = pPath;
    mTransparentColor = pTransparentColor;
    Refresh(true);
}

void kelSprite3::Terminate() {
    if (mMainBitmap != nullptr) {
        // GDI does not delete a bitmap that is still selected, so the context's first bitmap goes
        // back in before the delete. The handles are then nulled, which makes a second call
        // harmless.
        SelectObject(mMainHDC, mMainOldBitmap);
        DeleteObject(mMainBitmap);
        mMainBitmap = nullptr;
        mMainOldBitmap = nullptr;
    }
    if (mMaskBitmap != nullptr) {
        SelectObject(mMaskHDC, mMaskOldBitmap);
        DeleteObject(mMaskBitmap);
        DeleteDC(mMaskHDC);
        mMaskBitmap = nullptr;
        mMaskOldBitmap = nullptr;
        // A null mask context is how DeriveMask knows to create a mask and Refresh knows there is
        // none.
        mMaskHDC = nullptr;
    }
}

void kelSprite3::Refresh(bool pTerminate) {
    // A surface with a path is reloaded on every call, whatever pTerminate says. A blank one
    // called with false keeps its bitmap, and so whatever was drawn on it.
    if (pTerminate || !mPath.empty()) Terminate();
    ScreenDC screen;
    if (!mPath.empty())
        LoadFromPath(screen.hdc);
    else
        MakeBlank(screen.hdc);
    // Comes after the pixels are in place, because the mask is computed from them.
    if (mSprite) DeriveMask(screen.hdc);
    // Reached when a blank surface has kept its mask and sprite mode is switched off. A surface
    // with a path released its mask above, so it can be switched back.
    if (!mSprite && mMaskHDC != nullptr)
        throw RuntimeError(kErrorCantReverse, "Can't reverse the sprite process!");
}

void kelSprite3::LoadFromPath(HDC pScreen) {
    const HDC temporary = CreateCompatibleDC(pScreen);
    HBITMAP picture = nullptr;
    try {
        picture = platform::LoadPicture(mPath);
    } catch (...) {
        // The picture does not exist yet at this point, so the context is all there is to release.
        DeleteDC(temporary);
        throw;
    }
    BITMAP header;
    GetObjectA(picture, sizeof(header), &header);
    // The picture's size overrides any size set before.
    mWidth = header.bmWidth;
    mHeight = header.bmHeight;
    const HGDIOBJ oldPicture = SelectObject(temporary, picture);
    mMainBitmap = CreateCompatibleBitmap(pScreen, mWidth, mHeight);
    // Mended: A picture too large for its colour image gets the same message as a blank surface
    // would, instead of leaving a surface without an image.
    if (mMainBitmap == nullptr) {
        SelectObject(temporary, oldPicture);
        DeleteObject(picture);
        DeleteDC(temporary);
        throw RuntimeError(kErrorVideoMemory, kVideoMemoryText);
    }
    mMainOldBitmap = SelectObject(mMainHDC, mMainBitmap);
    // A one-to-one copy that converts the picture to the screen's colour format.
    platform::StretchBlt(mMainHDC, 0, 0, mWidth, mHeight, temporary, 0, 0, mWidth, mHeight,
                         SRCCOPY);
    SelectObject(temporary, oldPicture);
    DeleteObject(picture);
    DeleteDC(temporary);
}

void kelSprite3::MakeBlank(HDC pScreen) {
    if (mMainBitmap == nullptr) {
        mMainBitmap = CreateCompatibleBitmap(pScreen, mWidth, mHeight);
        if (mMainBitmap == nullptr) throw RuntimeError(kErrorVideoMemory, kVideoMemoryText);
        mMainOldBitmap = SelectObject(mMainHDC, mMainBitmap);
    }
    // A plain surface is always painted. A sprite with a negative back colour is not, so
    // Refresh(false) keeps its drawing and only renews the mask.
    if (!mSprite || mBackColor > -1) DrawRectangle(0, 0, mWidth, mHeight, mBackColor);
}

void kelSprite3::DeriveMask(HDC pScreen) {
    if (mMaskHDC == nullptr) {
        mMaskBitmap = CreateBitmap(mWidth, mHeight, 1, 1, nullptr);
        if (mMaskBitmap == nullptr) throw RuntimeError(kErrorVideoMemory, kVideoMemoryText);
        mMaskHDC = CreateCompatibleDC(pScreen);
        mMaskOldBitmap = SelectObject(mMaskHDC, mMaskBitmap);
    }
    // Black is the key colour, whatever TransparentColor says.
    SetBkColor(mMainHDC, 0);
    // Copying colour to one bit gives 1 where a pixel equals the background colour and 0
    // elsewhere. With black set above, RGB(0, 0, 0) becomes 1, see-through, and RGB(255, 0, 0)
    // becomes 0, opaque.
    platform::BitBlt(mMaskHDC, 0, 0, mWidth, mHeight, mMainHDC, 0, 0, SRCCOPY);
}

std::int32_t kelSprite3::GetPixel(std::int32_t pLeft, std::int32_t pTop) const {
    // -2 marks a see-through pixel; it cannot be mistaken for a colour, as those run from 0 to
    // 0xFFFFFF.
    if (mSprite && mMaskHDC != nullptr && platform::GetPixel(mMaskHDC, pLeft, pTop) != 0) return -2;
    return static_cast<std::int32_t>(platform::GetPixel(mMainHDC, pLeft, pTop));
}

void kelSprite3::BitBlt(HDC pHDC, HDC pMaskHDC, std::int32_t pLeft, std::int32_t pTop) const {
    if (mSprite) {
        if (pMaskHDC == nullptr) {
            // The two blits of a sprite draw in one pass over its opaque runs.
            MaskedBitBlt(pHDC, pLeft, pTop, mWidth, mHeight, mMainHDC, mMaskHDC, 0, 0);
            return;
        }
        // Kept: A sprite drawn into a sprite adds its colours to what the target shows there;
        // only the target's mask is cleared, so its see-through (black) pixels take the colours.
        platform::BitBlt(pMaskHDC, pLeft, pTop, mWidth, mHeight, mMaskHDC, 0, 0, SRCAND);
        platform::BitBlt(pHDC, pLeft, pTop, mWidth, mHeight, mMainHDC, 0, 0, SRCPAINT);
        return;
    }
    // BLACKNESS ignores the source and writes zeros, which makes the whole rectangle opaque in the
    // target's mask.
    if (pMaskHDC != nullptr)
        platform::BitBlt(pMaskHDC, pLeft, pTop, mWidth, mHeight, mMainHDC, 0, 0, BLACKNESS);
    platform::BitBlt(pHDC, pLeft, pTop, mWidth, mHeight, mMainHDC, 0, 0, SRCCOPY);
}

// Draws a part of the image, such as one frame of a sheet. pPaint counts only for a plain surface;
// a sprite uses its fixed mask and colour passes.
void kelSprite3::BitBltDeluxe(HDC pDestHDC, HDC pMaskHDC, std::int32_t pDestLeft,
                              std::int32_t pDestTop, std::int32_t pDestWidth,
                              std::int32_t pDestHeight, std::int32_t pSrcLeft, std::int32_t pSrcTop,
                              std::uint32_t pPaint) const {
    if (mSprite) {
        if (pMaskHDC == nullptr) {
            MaskedBitBlt(pDestHDC, pDestLeft, pDestTop, pDestWidth, pDestHeight, mMainHDC, mMaskHDC,
                         pSrcLeft, pSrcTop);
            return;
        }
        platform::BitBlt(pMaskHDC, pDestLeft, pDestTop, pDestWidth, pDestHeight, mMaskHDC, pSrcLeft,
                         pSrcTop, SRCAND);
        platform::BitBlt(pDestHDC, pDestLeft, pDestTop, pDestWidth, pDestHeight, mMainHDC, pSrcLeft,
                         pSrcTop, SRCPAINT);
        return;
    }
    if (pMaskHDC != nullptr)
        platform::BitBlt(pMaskHDC, pDestLeft, pDestTop, pDestWidth, pDestHeight, mMainHDC, pSrcLeft,
                         pSrcTop, BLACKNESS);
    platform::BitBlt(pDestHDC, pDestLeft, pDestTop, pDestWidth, pDestHeight, mMainHDC, pSrcLeft,
                     pSrcTop, pPaint);
}

void kelSprite3::StretchBlt(HDC pHDC, HDC pMaskHDC, std::int32_t pLeft, std::int32_t pTop,
                            std::int32_t pWidth, std::int32_t pHeight) const {
    StretchBltDeluxe(pHDC, pMaskHDC, pLeft, pTop, pWidth, pHeight, 0, 0, mWidth, mHeight, SRCCOPY);
}

void kelSprite3::StretchBltDeluxe(HDC pDestHDC, HDC pMaskHDC, std::int32_t pDestLeft,
                                  std::int32_t pDestTop, std::int32_t pDestWidth,
                                  std::int32_t pDestHeight, std::int32_t pSrcLeft,
                                  std::int32_t pSrcTop, std::int32_t pSrcWidth,
                                  std::int32_t pSrcHeight, std::uint32_t pPaint) const {
    if (mSprite) {
        // The AND pass goes to the target's mask if there is one, otherwise to the target itself.
        // There, black text and white background colours turn mask bit 0 into black, which clears
        // the pixel, and bit 1 into white, which keeps it.
        platform::StretchBlt(pMaskHDC != nullptr ? pMaskHDC : pDestHDC, pDestLeft, pDestTop,
                             pDestWidth, pDestHeight, mMaskHDC, pSrcLeft, pSrcTop, pSrcWidth,
                             pSrcHeight, SRCAND);
        // See-through pixels are black, so ORing them changes nothing; opaque ones fill the
        // cleared places.
        platform::StretchBlt(pDestHDC, pDestLeft, pDestTop, pDestWidth, pDestHeight, mMainHDC,
                             pSrcLeft, pSrcTop, pSrcWidth, pSrcHeight, SRCPAINT);
        return;
    }
    if (pMaskHDC != nullptr)
        platform::StretchBlt(pMaskHDC, pDestLeft, pDestTop, pDestWidth, pDestHeight, mMainHDC,
                             pSrcLeft, pSrcTop, pSrcWidth, pSrcHeight, BLACKNESS);
    platform::StretchBlt(pDestHDC, pDestLeft, pDestTop, pDestWidth, pDestHeight, mMainHDC, pSrcLeft,
                         pSrcTop, pSrcWidth, pSrcHeight, pPaint);
}

std::int32_t kelSprite3::FrameSize(std::int32_t pSize, std::int32_t pCount) {
    // No frames give size 0 instead of a division by zero. Otherwise 100 over 3 gives 33.
    if (pCount == 0) return 0;
    // Truncating toward zero; the one quotient that does not fit (the smallest size over -1) is
    // held at the largest 32-bit number.
    return platform::Clamp32(static_cast<std::int64_t>(pSize) / pCount);
}

void kelSprite3::SetWidth(std::int32_t pWidth) {
    mWidth = pWidth;
    // Discards the old bitmaps, since a bitmap cannot change size. A blank surface loses its
    // drawing; one with a path is reloaded at the picture's size.
    Refresh(true);
}

void kelSprite3::SetHeight(std::int32_t pHeight) {
    mHeight = pHeight;
    Refresh(true);
}

void kelSprite3::Size(std::int32_t pWidth, std::int32_t pHeight) {
    mWidth = pWidth;
    mHeight = pHeight;
    Refresh(true);
}

void kelSprite3::SetSprite(bool pSprite) {
    mSprite = pSprite;
    Refresh(false);
}

void kelSprite3::SetPath(const std::string& pPath) {
    mPath = pPath;
    // An empty path turns the surface into a blank one of the last known size.
    Refresh(true);
}

void kelSprite3::LoadPicture(const std::string& pPath, bool) {
    mPath = pPath;
    Refresh(true);
}

void kelSprite3::SetTransparentColor(std::int32_t pColor) {
    mTransparentColor = pColor;
    Refresh(false);
}

void kelSprite3::SetBackColor(std::int32_t pColor) {
    mBackColor = pColor;
    // Repaints a blank surface over its drawing, unless it is a sprite and the colour is negative.
    Refresh(false);
}

void kelSprite3::Cls() {
    // For a sprite on a blank surface with a negative back colour this erases nothing and only
    // derives the mask again.
    Refresh(false);
}

void kelSprite3::SetXB(double v) {
    // The setters from here down store a rounded number and call no Refresh, so the images stay as
    // they are.
    mXB = RoundEven(v);
}
void kelSprite3::SetXS(double v) {
    mXS = RoundEven(v);
}
void kelSprite3::SetYB(double v) {
    mYB = RoundEven(v);
}
void kelSprite3::SetYS(double v) {
    mYS = RoundEven(v);
}
void kelSprite3::Setz(double v) {
    mZ = RoundEven(v);
}
void kelSprite3::SetZB(double v) {
    mZB = RoundEven(v);
}
void kelSprite3::SetZS(double v) {
    mZS = RoundEven(v);
}

} // namespace game
