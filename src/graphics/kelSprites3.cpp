/*
 * Spreads one large picture over a grid of small surfaces and sends each drawing or probing call
 * to the tiles it concerns. Initialize sets the tile counts, makes the tiles and may fill them
 * from a source; Terminate puts the counts back to 0. With counts of 0 the drawing calls do
 * nothing and probes answer see-through. TileAt checks nothing, so the methods test or loop within
 * the counts before they use it. LoadSprites joins the steps: it loads a file into one surface,
 * enlarges it by the shared scale and fills the tiles from it.
 */
#include "graphics/kelSprites3.h"

#include "graphics/modGraphic.h"
#include "platform/runtime/Rounding.h"
#include "platform/runtime/RuntimeError.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

using platform::Clamp32;
using platform::RoundEven;

// Works in double, where the product of two 32-bit sizes cannot overflow. The limit itself still
// passes: 16000 x 16000 is exactly 256 million. Each side is tested alone too, since a tiny other
// side could hide a huge one in the product.
bool TooLargeForTiles(double pWidth, double pHeight) {
    return pWidth * pHeight > kMaxTiledPixels || pWidth > kMaxTiledPixels ||
           pHeight > kMaxTiledPixels;
}

namespace {} // namespace

kelSprites3::~kelSprites3() {
    Terminate();
}

// Both numbers start at 1 and must lie within the counts. With 3 rows, column 2 row 3 is index (2
// - 1) * 3 + 2 = 5. The tile comes back writable even from a const set, which is why outsiders get
// Tile instead.
kelSprite3& kelSprites3::TileAt(std::int32_t pColumn, std::int32_t pRow) const {
    return *mSprites[static_cast<std::size_t>((pColumn - 1) * mCountY + (pRow - 1))];
}

const kelSprite3& kelSprites3::Tile(std::int32_t pColumn, std::int32_t pRow) const {
    return TileAt(pColumn, pRow);
}

void kelSprites3::Initialize(bool pSprite, std::int32_t pWidth, std::int32_t pHeight,
                             const kelSprite3* pFillSprite) {
    // Has to run before the counts change, because Terminate goes by the old mCountX to tell
    // whether there are tiles to release.
    Terminate();
    mSprite = pSprite;
    mWidth = pWidth;
    mHeight = pHeight;
    // A started tile counts as a whole one: 400 pixels / 180 = 2.22 gives 3 columns. A width of 0
    // or less gives no column and is refused below.
    mCountX = RoundEven(RoundUp(pWidth / static_cast<double>(kTile), 0));
    mCountY = RoundEven(RoundUp(pHeight / static_cast<double>(kTile), 0));
    // Mended: A tiled sprite of no columns or rows cannot be sized; the sprite layer's
    // video-memory error says so.
    if (mCountX < 1 || mCountY < 1) {
        mCountX = mCountY = 0;
        throw platform::RuntimeError(kErrorVideoMemory, kVideoMemoryText);
    }
    // Mended: Enlarged pictures over 256 million screen pixels are refused before a tile is made.
    if (TooLargeForTiles(pWidth, pHeight)) {
        mCountX = mCountY = 0;
        throw platform::RuntimeError(kErrorVideoMemory, kVideoMemoryText);
    }
    // The last column takes what remains: 400 - 540 + 180 = 40. An exact multiple gives a full
    // tile, not an empty one: 360 - 360 + 180 = 180.
    mLastWidth = pWidth - kTile * mCountX + kTile;
    mLastHeight = pHeight - kTile * mCountY + kTile;
    mSprites.clear();
    try {
        // Inside the try, so that running out of memory here also leaves an empty set.
        mSprites.reserve(static_cast<std::size_t>(mCountX) * static_cast<std::size_t>(mCountY));
        // Columns outside, rows inside: the order of the push_back calls must match the index
        // formula in TileAt.
        for (std::int32_t c = 1; c <= mCountX; ++c) {
            for (std::int32_t r = 1; r <= mCountY; ++r) {
                auto tile = std::make_unique<kelSprite3>();
                tile->Initialize(mSprite, c == mCountX ? mLastWidth : kTile,
                                 r == mCountY ? mLastHeight : kTile, 0, "", -1);
                mSprites.push_back(std::move(tile));
            }
        }
    } catch (...) {
        // Mended: A tile that cannot be made leaves the set empty, not counting tiles it lacks.
        mSprites.clear();
        mCountX = mCountY = 0;
        throw;
    }
    if (pFillSprite != nullptr) FillSprite(*pFillSprite, true);
}

// Unscaled, each tile copies a 180 x 180 box of the source. Scaled, the source is spread over the
// whole grid, and the steps say how many source pixels make up one tile.
void kelSprites3::FillSprite(const kelSprite3& pFillSprite, bool pScale) {
    if (mCountX == 0) return;
    double stepX = kTile, stepY = kTile;
    if (pScale) {
        // A source without pixels has nothing to enlarge.
        if (pFillSprite.Width() <= 0 || pFillSprite.Height() <= 0) return;
        // For an enlargement of 3 by 6 a tile takes 180 / 3 = 60 by 180 / 6 = 30 source pixels.
        // The floor keeps each tile's start on a whole source pixel.
        stepX = std::floor(kTile / (mWidth / static_cast<double>(pFillSprite.Width())));
        stepY = std::floor(kTile / (mHeight / static_cast<double>(pFillSprite.Height())));
    }
    const std::int32_t sx = RoundEven(stepX), sy = RoundEven(stepY);
    for (std::int32_t i = 0; i < mCountX; ++i) {
        for (std::int32_t j = 0; j < mCountY; ++j) {
            kelSprite3& tile = TileAt(i + 1, j + 1);
            FillBox(tile.MainHDC(), 0, 0, sx, sy, 0);
            // Smaller last tiles get the full 180 x 180 stretch as well, so the scale is the same
            // everywhere; GDI clips what falls outside their bitmap.
            platform::StretchBlt(tile.MainHDC(), 0, 0, kTile, kTile, pFillSprite.MainHDC(),
                                 RoundEven(i * stepX), RoundEven(j * stepY), sx, sy,
                                 platform::SRCCOPY);
            // The mask takes the same boxes and stretch, so its marks stay over their colour
            // pixels. A sprite set therefore needs a source that has a mask too.
            if (mSprite) {
                FillBox(tile.MaskHDC(), 0, 0, sx, sy, 0xFFFFFF);
                platform::StretchBlt(tile.MaskHDC(), 0, 0, kTile, kTile, pFillSprite.MaskHDC(),
                                     RoundEven(i * stepX), RoundEven(j * stepY), sx, sy,
                                     platform::SRCCOPY);
            }
        }
    }
}

// May be called repeatedly, as a count of 0 skips the release. The width, height and sprite flag
// keep their last values.
void kelSprites3::Terminate() {
    if (mCountX != 0) {
        for (auto& tile : mSprites) {
            tile->Terminate();
            tile.reset();
        }
        mSprites.clear();
    }
    mCountX = 0;
    mCountY = 0;
}

void kelSprites3::DrawRectangle(std::int32_t pX1, std::int32_t pY1, std::int32_t pX2,
                                std::int32_t pY2, std::int32_t pColor) {
    // Floor, not integer division: -1 / 180 would truncate to 0 and pass for column 1, while floor
    // gives column 0, which is refused. The tile holding the first corner takes the shape: pX1 =
    // 200, pX2 = 230 becomes 20 to 50 in column 2.
    const auto c = static_cast<std::int32_t>(std::floor(pX1 / static_cast<double>(kTile))) + 1;
    const auto r = static_cast<std::int32_t>(std::floor(pY1 / static_cast<double>(kTile))) + 1;
    if (c < 1 || c > mCountX || r < 1 || r > mCountY) return;
    const std::int32_t x = pX1 % kTile, y = pY1 % kTile;
    // Mended: Extreme coordinates. The far corner is worked out in 64 bits and held to the 32-bit
    // range, far beyond any tile.
    TileAt(c, r).DrawRectangle(x, y, Clamp32(std::int64_t{x} + pX2 - pX1),
                               Clamp32(std::int64_t{y} + pY2 - pY1), pColor);
}

std::int32_t kelSprites3::GetPixel(double pX, double pY) const {
    const double c = std::floor(pX / kTile) + 1, r = std::floor(pY / kTile) + 1;
    // Written as a negated test so that a NaN coordinate, which fails every comparison, also
    // answers see-through. Testing before the casts keeps huge values from being converted to
    // integers.
    if (!(c >= 1 && c <= mCountX && r >= 1 && r <= mCountY)) return -2;
    const std::int32_t x = RoundEven(pX) % kTile, y = RoundEven(pY) % kTile;
    const std::int32_t colour =
        TileAt(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r)).GetPixel(x, y);
    // Past a smaller last tile's edge the tile reads "invalid"; that is see-through too.
    return colour == -1 ? -2 : colour;
}

void kelSprites3::BitBlt(platform::HDC pMainHDC, platform::HDC pMaskHDC, std::int32_t pLeft,
                         std::int32_t pTop) const {
    for (std::int32_t c = 1; c <= mCountX; ++c) {
        for (std::int32_t r = 1; r <= mCountY; ++r) {
            // Mended: Extreme coordinates. A tile whose corner lies beyond the 32-bit range is
            // beyond every bitmap too, and is not drawn.
            const std::int64_t left = std::int64_t{pLeft} + std::int64_t{kTile} * (c - 1);
            const std::int64_t top = std::int64_t{pTop} + std::int64_t{kTile} * (r - 1);
            // Only the upper end needs a test: the offsets are never negative, so a corner cannot
            // fall below pLeft or pTop.
            if (left > INT32_MAX || top > INT32_MAX) continue;
            TileAt(c, r).BitBlt(pMainHDC, pMaskHDC, static_cast<std::int32_t>(left),
                                static_cast<std::int32_t>(top));
        }
    }
}

void kelSprites3::StretchBlt(platform::HDC pMainHDC, platform::HDC pMaskHDC, std::int32_t pLeft,
                             std::int32_t pTop, std::int32_t pWidth, std::int32_t pHeight) const {
    for (std::int32_t c = 1; c <= mCountX; ++c) {
        for (std::int32_t r = 1; r <= mCountY; ++r) {
            const kelSprite3& tile = TileAt(c, r);
            // Tiles exist only when both sizes are at least 1, so this cannot divide by zero. A
            // set 400 wide drawn 200 wide has sx = 0.5: column 3 starts at pLeft + 180 and its 40
            // pixels become 20.
            const double sx = static_cast<double>(pWidth) / mWidth;
            const double sy = static_cast<double>(pHeight) / mHeight;
            tile.StretchBlt(pMainHDC, pMaskHDC, RoundEven(sx * kTile * (c - 1) + pLeft),
                            RoundEven(sy * kTile * (r - 1) + pTop), RoundEven(sx * tile.Width()),
                            RoundEven(sy * tile.Height()));
        }
    }
}

// Rounds towards plus infinity by flooring the negated value: 2.21 with one digit becomes 22.1,
// then 23, then 2.3.
double RoundUp(double pValue, int pDigits) {
    const double p = std::pow(10.0, pDigits);
    return -std::floor(-(pValue * p)) / p;
}

std::unique_ptr<kelSprite3> LoadSprite(const std::string& pPath) {
    auto sprite = std::make_unique<kelSprite3>();
    sprite->Initialize(true, -1, -1, -1, pPath, 0);
    return sprite;
}

namespace {
// Read only while LoadSprites runs, so a change leaves sets that are already loaded as they are.
PixelScale gLoadScale;
} // namespace

void SetPixelScale(PixelScale pScale) {
    gLoadScale = pScale;
}

PixelScale GetPixelScale() {
    return gLoadScale;
}

std::unique_ptr<kelSprites3> LoadSprites(const std::string& pPath) {
    auto source = LoadSprite(pPath);
    // An enlargement past the 32-bit range rounds to its end, which Initialize refuses like any
    // set over 256 million pixels, before a tile is made.
    auto tiles = std::make_unique<kelSprites3>();
    // A 100 x 50 picture at the default 3 by 6 becomes 300 x 300, that is 2 x 2 tiles with 120
    // pixels in the last ones. The source must stay alive until this returns, because the tiles
    // are filled from its contexts.
    tiles->Initialize(true, RoundEven(source->Width() * gLoadScale.width),
                      RoundEven(source->Height() * gLoadScale.height), source.get());
    source->Terminate();
    return tiles;
}

} // namespace game
