/*
 * Runs a ring of particle slots behind one shared cursor: adding steps the cursor and writes
 * there, so a full pool gives up old particles to new ones. Moving ages the live ones by gravity
 * until they drop out, and drawing scales them from world cells to screen pixels.
 */
#include "world/clsParticles.h"

#include "graphics/modGraphic.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Rounding.h"
#include "shell/frmMain.h"
#include "world/GameState.h"

#include <cmath>

namespace game {

using platform::RoundEven;

void clsParticles::Initialize() {
    mParticles.fill(Particle{});
    // Advance steps before Add writes, so the first particle lands in slot 1.
    mCursor = 0;
}

void clsParticles::Advance() {
    mCursor = mCursor + 1;
    // After slot 400 comes slot 1, which keeps slot 0 out of use.
    if (mCursor > kCount) mCursor = 1;
}

void clsParticles::Add(double pX, double pY, double pSX, double pSY, double pSize,
                       std::int32_t pColor) {
    Advance();
    // A live particle is overwritten three times in four and skipped once in four.
    while (platform::Rnd() < 0.25 && mParticles[static_cast<std::size_t>(mCursor)].alive) Advance();
    mParticles[static_cast<std::size_t>(mCursor)] = Particle{true, pX, pY, pSX, pSY, pSize, pColor};
}

void clsParticles::Move() {
    for (std::int32_t i = 1; i <= kCount; ++i) {
        Particle& p = mParticles[static_cast<std::size_t>(i)];
        if (!p.alive) continue;
        // Speed changes before position, so a new particle already feels gravity on its first
        // move.
        p.SY = p.SY + gGravity;
        p.X = p.X + p.SX;
        p.Y = p.Y + p.SY;
        // Only depth ends a particle; one flying far sideways lives until it falls past 300.
        if (p.Y > 300) p.alive = false;
    }
}

void clsParticles::Draw() {
    const platform::HDC hdc = FrmMain().picMain.hDC();
    for (std::int32_t i = 1; i <= kCount; ++i) {
        const Particle& p = mParticles[static_cast<std::size_t>(i)];
        if (!p.alive) continue;
        // Whole cells only: size 3 starts one cell up and left, size 1 exactly at its position.
        const double h = std::floor(p.Size / 2);
        const std::int32_t x = RoundEven((p.X - h) * gPixelWidth + gViewX);
        const std::int32_t y = RoundEven((p.Y - h) * gPixelHeight + gViewY);
        FillBox(hdc, x, y, RoundEven(gPixelWidth * p.Size + x),
                RoundEven(gPixelHeight * p.Size + y), p.Color);
    }
}

} // namespace game
