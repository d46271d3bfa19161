// The swordsman: one big pixel that walks, jumps, clings to the monster, climbs over it and
// strikes it with a charged sword. Everything he touches he learns from the colour probe.
#pragma once

#include "world/ColourRole.h"

#include <cstdint>

namespace game {

class clsMan {
public:
    double mX = 0, mY = 0;
    double mSX = 0, mSY = 0;
    double mRecover = 0;
    std::int32_t mLanded = 0;
    std::int32_t mAttachMonster = 0;
    std::int32_t mJumpKeyHeld = 0;
    std::int32_t mSwordX = 0, mSwordY = 0;
    std::int32_t mSwordLength = 0;
    double mSwordCounter = 0;
    double mStrength = 0;
    std::int32_t mState = 0;
    bool mLight = false;

    void Initialize();
    void Move();
    bool Attached(double pX, double pY);
    void SwordHit();
    void Die(std::int32_t pType);
    void Draw();

    std::int32_t SwordFrame() const { return mSwordFrame; }

private:
    void MoveAlive();
    void MoveFreeView();

    std::int32_t mSwordFrame = 0;
};

// The swordsman's colour tests (IsRed, IsGrip, IsFlesh) are in ColourRole.h.

} // namespace game
