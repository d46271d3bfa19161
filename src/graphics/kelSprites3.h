// One large picture held as a grid of sprite tiles of at most 180 x 180 pixels, drawn, probed
// and painted as if it were one sprite; and the loaders that turn picture files into sprites.
#pragma once

#include "graphics/kelSprite3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

class kelSprites3 {
public:
    static constexpr std::int32_t kTile = 180;

    kelSprites3() = default;
    ~kelSprites3();
    kelSprites3(const kelSprites3&) = delete;
    kelSprites3& operator=(const kelSprites3&) = delete;

    void FillSprite(const kelSprite3& pFillSprite, bool pScale);
    void Initialize(bool pSprite, std::int32_t pWidth, std::int32_t pHeight,
                    const kelSprite3* pFillSprite);
    void Terminate();
    void DrawRectangle(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2, std::int32_t pY2,
                       std::int32_t pColor);
    std::int32_t GetPixel(double pX, double pY) const;
    void BitBlt(platform::HDC pMainHDC, platform::HDC pMaskHDC, std::int32_t pLeft,
                std::int32_t pTop) const;
    void StretchBlt(platform::HDC pMainHDC, platform::HDC pMaskHDC, std::int32_t pLeft,
                    std::int32_t pTop, std::int32_t pWidth, std::int32_t pHeight) const;
    std::int32_t Width() const { return mWidth; }
    std::int32_t Height() const { return mHeight; }
    bool Sprite() const { return mSprite; }

    std::int32_t CountX() const { return mCountX; }
    std::int32_t CountY() const { return mCountY; }
    // Tile (column, row), both from 1.
    const kelSprite3& Tile(std::int32_t pColumn, std::int32_t pRow) const;

private:
    kelSprite3& TileAt(std::int32_t pColumn, std::int32_t pRow) const;

    bool mSprite = false;
    std::int32_t mWidth = 0, mHeight = 0;
    std::int32_t mCountX = 0, mCountY = 0;
    std::vector<std::unique_ptr<kelSprite3>> mSprites; // column-major, (c - 1) * rows + (r - 1)
    std::int32_t mLastWidth = 0, mLastHeight = 0;
};

// The largest tiled sprite made, the monster's body-map limit: a bigger one is refused with the
// video-memory error before any tile is allocated.
constexpr double kMaxTiledPixels = 256e6; // 256 million screen pixels
// Whether a tiled sprite of this size (screen pixels) is over that limit.
bool TooLargeForTiles(double pWidth, double pHeight);

double RoundUp(double pValue, int pDigits);
std::unique_ptr<kelSprite3> LoadSprite(const std::string& pPath);
std::unique_ptr<kelSprites3> LoadSprites(const std::string& pPath);

// Chosen: The loader's scale. LoadSprites enlarges by gPixelWidth x gPixelHeight, which the shell
// hands down when it derives the play field, so that the graphics library needs nothing of it.
struct PixelScale {
    double width = 3.0;
    double height = 6.0;
};
void SetPixelScale(PixelScale pScale);
PixelScale GetPixelScale();

} // namespace game
