// An off-screen picture in GDI memory: a colour image and, on a sprite, a one-bit mask marking
// its see-through pixels. Pure black is always the see-through key.
#pragma once

#include "platform/gdi/Gdi.h"

#include <any>
#include <cstdint>
#include <span>
#include <string>

namespace game {

// A surface holds raw handles to device contexts and bitmaps, so copying is ruled out: two objects
// would otherwise claim the same GDI objects. The drawing operations keep two pictures in step,
// the mask and the colour image, and any new operation has to write both on a sprite.
class kelSprite3 {
public:
    kelSprite3();
    ~kelSprite3();
    kelSprite3(const kelSprite3&) = delete;
    kelSprite3& operator=(const kelSprite3&) = delete;

    void Refresh(bool pTerminate);
    // The font DrawText uses, chosen on the hidden form and measured there in pixels.
    void Font(const std::string& pName, double pSize, bool pBold, bool pItalic);
    // Measures with whatever font the text form holds at the time, not with mFont, so a Font call
    // made through another surface changes the answer. The text is converted to code page 1252
    // first, as DrawText does, so both work on the same characters.
    float FontWidth(const std::string& pText) const;
    float FontHeight(const std::string& pText) const;
    // kelSprites3::GetPixel counts on -1 for a point outside the surface and turns it into -2,
    // see-through.
    std::int32_t GetPixel(std::int32_t pLeft, std::int32_t pTop) const;
    // The drawing operations make what they draw on a sprite opaque in the mask too; a pixel
    // drawn with -2 becomes see-through.
    void DrawPixel(std::int32_t pLeft, std::int32_t pTop, std::int32_t pColor);
    // LineTo stops just before its end point, so with a thin pen the pixel at (pX2, pY2) itself
    // stays unpainted.
    void DrawLine(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2, std::int32_t pY2,
                  std::int32_t pColor, std::int32_t pWidth);
    // GDI leaves out the right and bottom edges: from pX1 = 0 to pX2 = 10 the columns 0 to 9 are
    // painted.
    void DrawRectangle(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2, std::int32_t pY2,
                       std::int32_t pColor);
    // A border wider than one pixel is centred on the outline and so reaches outside the given
    // corners. The mask is drawn with the same width to make that overhang opaque too.
    void DrawRectangleDeluxe(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2, std::int32_t pY2,
                             std::int32_t pColor, std::int32_t pBorderWidth,
                             std::int32_t pBorderColor);
    void DrawEllipse(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2, std::int32_t pY2,
                     std::int32_t pColor);
    void DrawEllipseDeluxe(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2, std::int32_t pY2,
                           std::int32_t pColor, std::int32_t pWidthBorder,
                           std::int32_t pColorBorder);
    // Zero or less in pFontAngle, pRight, pBottom, pFontWidth or pFontHeight means "use the
    // default". The angle is in radians and becomes tenths of a degree: 1.5708 gives 900, a
    // quarter turn.
    void DrawText(const std::string& pText, std::int32_t pLeft, std::int32_t pTop,
                  std::int32_t pColor, std::int32_t pStyle, double pFontAngle, std::int32_t pRight,
                  std::int32_t pBottom, std::int32_t pFontWidth, std::int32_t pFontHeight);
    // For the program's own classes: a filled polygon over all the points, with its border.
    void DrawPolygon(std::span<const platform::POINT> pPoints, std::int32_t pColor,
                     std::int32_t pBorderWidth, std::int32_t pBorderColor);
    void BitBlt(platform::HDC pHDC, platform::HDC pMaskHDC, std::int32_t pLeft,
                std::int32_t pTop) const;
    void BitBltDeluxe(platform::HDC pDestHDC, platform::HDC pMaskHDC, std::int32_t pDestLeft,
                      std::int32_t pDestTop, std::int32_t pDestWidth, std::int32_t pDestHeight,
                      std::int32_t pSrcLeft, std::int32_t pSrcTop, std::uint32_t pPaint) const;
    void StretchBlt(platform::HDC pHDC, platform::HDC pMaskHDC, std::int32_t pLeft,
                    std::int32_t pTop, std::int32_t pWidth, std::int32_t pHeight) const;
    void StretchBltDeluxe(platform::HDC pDestHDC, platform::HDC pMaskHDC, std::int32_t pDestLeft,
                          std::int32_t pDestTop, std::int32_t pDestWidth, std::int32_t pDestHeight,
                          std::int32_t pSrcLeft, std::int32_t pSrcTop, std::int32_t pSrcWidth,
                          std::int32_t pSrcHeight, std::uint32_t pPaint) const;
    // LoadSprite passes a path with -1 for both sizes, and LoadSprites then reads the picture's
    // size from Width and Height. kelSprites3 passes explicit sizes for its tiles and is prepared
    // for this call to throw.
    void Initialize(bool pSprite, std::int32_t pWidth, std::int32_t pHeight,
                    std::int32_t pBackColor, const std::string& pPath,
                    std::int32_t pTransparentColor);
    // Owners call this just before they destroy the object, so the destructor has to cope with a
    // surface that is already terminated.
    void Terminate();

    // Painting straight into this context bypasses the mask. Whoever does so on a sprite must
    // update MaskHDC as well, as kelSprites3::FillSprite does.
    platform::HDC MainHDC() const { return mMainHDC; }
    platform::HDC MaskHDC() const { return mMaskHDC; }
    std::int32_t Width() const { return mWidth; }
    void SetWidth(std::int32_t pWidth);
    std::int32_t Height() const { return mHeight; }
    void SetHeight(std::int32_t pHeight);
    void Size(std::int32_t pWidth, std::int32_t pHeight);
    bool Sprite() const { return mSprite; }
    void SetSprite(bool pSprite);
    const std::string& Path() const { return mPath; }
    void SetPath(const std::string& pPath);
    void LoadPicture(const std::string& pPath, bool pAutoSize);
    std::int32_t TransparentColor() const { return mTransparentColor; }
    void SetTransparentColor(std::int32_t pColor);
    std::int32_t BackColor() const { return mBackColor; }
    void SetBackColor(std::int32_t pColor);
    void Cls();

    // Slots for the owner; the surface never reads them.
    std::int32_t ID = 0, IDB = 0, IDA = 0;
    double X = 0, Y = 0;
    // The accessors from XB to ZS speak double but their fields are 32-bit integers, so no
    // fraction survives a set and a get. X and Y are real doubles and keep theirs.
    double XB() const { return mXB; }
    void SetXB(double v);
    double XS() const { return mXS; }
    void SetXS(double v);
    double YB() const { return mYB; }
    void SetYB(double v);
    double YS() const { return mYS; }
    void SetYS(double v);
    double z() const { return mZ; }
    void Setz(double v);
    double ZB() const { return mZB; }
    void SetZB(double v);
    double ZS() const { return mZS; }
    void SetZS(double v);
    bool Alive = false;
    std::int32_t HoldColor = 0;
    std::any Tag1, Tag2, Tag3;
    std::int32_t NumberX = 0, NumberY = 0;
    // Mended: A frame count of 0. WidthOne and HeightOne answer 0 instead of dividing by zero.
    std::int32_t WidthOne() const { return FrameSize(mWidth, NumberX); }
    std::int32_t HeightOne() const { return FrameSize(mHeight, NumberY); }

    // DrawText works on a copy of this, so its size, angle and smoothing changes last for one call
    // only.
    platform::LOGFONTA mFont{};

private:
    static std::int32_t FrameSize(std::int32_t pSize, std::int32_t pCount);
    void LoadFromPath(platform::HDC pScreen);
    void MakeBlank(platform::HDC pScreen);
    void DeriveMask(platform::HDC pScreen);

    bool mSprite = false;
    platform::HDC mMainHDC = nullptr;
    platform::HBITMAP mMainBitmap = nullptr;
    // GDI does not delete a bitmap that is still selected into a device context, so the context's
    // first bitmap has to be kept and put back before that.
    platform::HGDIOBJ mMainOldBitmap = nullptr;
    platform::HDC mMaskHDC = nullptr;
    platform::HBITMAP mMaskBitmap = nullptr;
    platform::HGDIOBJ mMaskOldBitmap = nullptr;
    std::int32_t mWidth = 0, mHeight = 0;
    std::int32_t mBackColor = 0;
    std::string mPath;
    std::int32_t mTransparentColor = 0;
    std::int32_t mXB = 0, mXS = 0, mYB = 0, mYS = 0, mZ = 0, mZB = 0, mZS = 0;
};

// The sprite layer's errors.
constexpr std::uint32_t kErrorCantReverse = 0x80040001u;
// Also thrown by kelSprites3::Initialize for a grid without tiles or over the size limit.
constexpr std::uint32_t kErrorVideoMemory = 0x80040002u;
extern const char* const kVideoMemoryText;

} // namespace game
