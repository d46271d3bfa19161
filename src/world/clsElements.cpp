/*
 * Builds the scenery, lets it drift, and paints it by copying pictures at offsets scaled by depth.
 * Initialize adds the groups from far to near and Draw walks the list in that order, so nearer
 * groups cover farther ones. Depth scales the drift in Move and both place and camera in Draw,
 * which makes an element at 0.3 shift less than one at 0.7. Initialize divides by the cell size
 * and asks the main form's picture for its width, so both must be ready before it runs.
 */
#include "world/clsElements.h"

#include "platform/runtime/Random.h"
#include "platform/runtime/Rounding.h"
#include "platform/system/ProgramFolder.h"
#include "platform/window/MessageBox.h"
#include "shell/frmMain.h"
#include "world/GameState.h"

#include <cmath>
#include <string>

namespace game {

using platform::RoundEven;

namespace {

std::shared_ptr<kelSprites3> LoadScenery(const std::string& name) {
    return std::shared_ptr<kelSprites3>(LoadSprites(
        platform::JoinPath(platform::JoinPath(platform::ProgramFolder(), "images"), name)));
}

double R() {
    return platform::Rnd();
}

// Start and count of the copies along one axis. Integer conversions round halves to even;
// the remainder keeps the dividend's sign.
void Span(double pos, double depth, double pixel, double size, bool fixed, bool repeat,
          double offset, double screen, std::int32_t& start, std::int32_t& count) {
    // The picture is centred on its place: pos 10, depth 0.5, pixel 8, size 100 and offset 400
    // give 40 - 50 + 400 = 390 as its first pixel.
    const double placed = std::floor(pos * depth * pixel - std::floor(size / 2) + offset);
    if (!repeat) {
        // A fixed element takes pos as a screen pixel for its edge, so depth, camera and centring
        // play no part.
        start = fixed ? RoundEven(pos) : static_cast<std::int32_t>(placed);
        count = 1;
        return;
    }
    const std::int32_t s = static_cast<std::int32_t>(size);
    // The remainder lies between -size and size, so stepping back one size always starts the row
    // off screen. With size 100, screen 800 and placed 250, x0 is 50, start -50, and 9 copies
    // reach to 850. The size is a divisor here and must be at least 1.
    const std::int32_t x0 = (fixed ? RoundEven(pos) : RoundEven(placed)) % s;
    start = x0 - s;
    count = RoundEven(std::floor((screen - start) / size) + 1);
}

} // namespace

// The returned reference points into mItems and may go stale at the next append, so an element has
// to be finished before another is added.
SceneElement& clsElements::Append(const std::shared_ptr<kelSprites3>& pPicture, double pDepth) {
    SceneElement e;
    e.Alive = true;
    e.Depth = pDepth;
    e.Picture = pPicture;
    mItems.push_back(e);
    return mItems.back();
}

void clsElements::Initialize() {
    mItems.assign(1, SceneElement{});
    mPictures.assign(1, nullptr);
    // One draw between -0.4 and 0.4 serves all the clouds, so they drift the same way and differ
    // in speed only by depth.
    const double drift = R() * 0.8 - 0.4;
    for (int n = 1; n <= 3; ++n)
        mPictures.push_back(LoadScenery("Background_Cloud" + std::to_string(n) + ".gif"));
    mPictures.push_back(LoadScenery("Background_Mountain_Range.gif"));
    // The bridge is not put in mPictures; the element's shared pointer keeps it alive.
    const auto bridge = LoadScenery("Background_Bridge.gif");
    const double W = static_cast<float>(FrmMain().picMain.Width());
    const auto height = [](const std::shared_ptr<kelSprites3>& p) {
        return static_cast<double>(p->Height());
    };

    for (int i = 1; i <= 10; ++i) {
        SceneElement& e = Append(mPictures[1], 0);
        // Depth must be set before X, which is divided by it. Span multiplies by it again, so at
        // camera 0 the clouds spread up to 1.5 picture widths to each side of the field's centre,
        // whatever their depth.
        e.Depth = R() / 12 + 0.3;
        e.X = W * (3 * R() - 1.5) / (gPixelWidth * e.Depth);
        e.Y = -150 - 300 * R();
        e.SX = drift;
    }
    {
        SceneElement& e = Append(mPictures[4], 0.4);
        // The height is turned from pixels into cells before halving: a picture 160 high with
        // cells of 8 gives 50 - 10 + 1 = 41.
        e.Y = 50 - std::floor(height(mPictures[4]) / gPixelHeight / 2) + 1;
        e.RepeatX = true;
    }
    {
        SceneElement& e = Append(bridge, 0.5);
        e.Y = 50 - std::floor(height(bridge) / gPixelHeight / 2) + 1;
        e.RepeatX = true;
    }
    // The loop bounds are the elements' places in the list, after ten clouds, a mountain range and
    // the bridge; only the number of rounds matters.
    for (int i = 13; i <= 16; ++i) {
        // Picks picture 1, 2 or 3, so the mountains at 4 are not drawn as a cloud.
        const auto& picture = mPictures[static_cast<std::size_t>(std::floor(3 * R()) + 1)];
        SceneElement& e = Append(picture, 0);
        e.Depth = R() / 20 + 0.52;
        e.X = W * (3 * R() - 1.5) / (gPixelWidth * e.Depth);
        e.Y = -25 - 50 * R();
        e.SX = drift;
    }
    {
        SceneElement& e = Append(mPictures[4], 0.6);
        e.X = 175;
        e.Y = 5 - std::floor(height(mPictures[4]) / gPixelHeight / 2) + 1;
        e.RepeatX = true;
    }
    for (int i = 18; i <= 25; ++i) {
        const auto& picture = mPictures[static_cast<std::size_t>(std::floor(3 * R()) + 1)];
        SceneElement& e = Append(picture, 0);
        e.Depth = R() / 10 + 0.7;
        e.X = W * (5 * R() - 2.5) / (gPixelWidth * e.Depth);
        e.Y = -25 - 300 * R();
        e.SX = drift;
    }
}

void clsElements::Move() {
    const double bound = 1000 * gPixelWidth;
    for (std::size_t i = 1; i < mItems.size(); ++i) {
        SceneElement& e = mItems[i];
        if (!e.Alive) continue;
        if (e.SX != 0) {
            e.X = e.X + e.Depth * e.SX;
            // An element that passes one bound is put exactly on the opposite one; the overshoot
            // is dropped.
            if (e.X < -bound)
                e.X = bound;
            else if (e.X > bound)
                e.X = -bound;
        }
        if (e.SY != 0) {
            e.Y = e.Y + e.Depth * e.SY;
            if (e.Y < -bound)
                e.Y = bound;
            else if (e.Y > bound)
                e.Y = -bound;
        }
    }
}

void clsElements::Draw(bool pForeground) {
    const platform::HDC hdc = FrmMain().picMain.hDC();
    for (std::size_t i = 1; i < mItems.size(); ++i) {
        const SceneElement& e = mItems[i];
        if (!e.Alive || !e.Picture || e.Foreground != pForeground) continue;
        const double w = e.Picture->Width(), h = e.Picture->Height();
        std::int32_t x = 0, nx = 0, y = 0, ny = 0;
        Span(e.X, e.Depth, gPixelWidth, w, e.FixedX, e.RepeatX, gFieldCentreX - gCameraX * e.Depth,
             gScreenWidth, x, nx);
        // Depths under 1 are also pushed down by a share of the field height: with height 600 and
        // depth 0.5 this adds 600 * 0.15 * 0.5 = 45 pixels.
        Span(e.Y, e.Depth, gPixelHeight, h, e.FixedY, e.RepeatY,
             gFieldCentreY - gFieldHeight * 0.15 * (e.Depth - 1) - gCameraY * e.Depth,
             gScreenHeight, y, ny);
        for (std::int32_t j = 1; j <= nx; ++j) {
            for (std::int32_t k = 1; k <= ny; ++k) {
                if (e.Kind != 0) {
                    // Chosen: Message boxes carry the program's title (kAppTitle) as their caption.
                    platform::MessageBoxOk("Error:clsElements:Type '" + std::to_string(e.Kind) +
                                           "' not covered by Case.");
                    continue;
                }
                // Snaps each copy to the camera's step: with a step of 8, 29 becomes 24. Floor
                // takes -3 to -8, so the grid stays even across 0, where truncation would make one
                // double-width step.
                const double left = std::floor(((j - 1) * w + x) / gCameraStepX) * gCameraStepX;
                const double top = std::floor(((k - 1) * h + y) / gCameraStepY) * gCameraStepY;
                e.Picture->BitBlt(hdc, nullptr, RoundEven(left), RoundEven(top));
            }
        }
    }
}

// -2 is the answer for no colour, so a probe that asks the scenery finds nothing solid.
std::int32_t clsElements::GetColour2(double, double) const {
    return -2;
}

void clsElements::Add(double pX, double pY) {
    SceneElement e;
    e.Alive = true;
    e.Kind = 1;
    e.X = std::floor(pX);
    e.Y = std::floor(pY + 10);
    e.Depth = 1;
    mItems.push_back(e);
}

} // namespace game
