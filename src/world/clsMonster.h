// The huge monster: a picture from the Monsters folder that is at once its look and its body.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace game {

class clsMonster {
public:
    double mX = 0, mY = 0;
    double mSX = 0, mSY = 0;
    double mDirX = 0;
    std::int32_t mState = 0;
    std::int32_t mHitPoint = 0;
    std::int32_t mHitTotal = 0;
    std::string mFileName;
    std::string mMonsterID;
    std::string mMonsterName;
    std::int32_t mMonsterMoveIndex = 0;
    double mMoveCounter = 0, mMoveCounter2 = 0;
    std::int32_t mWidth = 0, mHeight = 0;
    std::int32_t mAngryCounter = 0;

    void Initialize();
    std::int32_t GetColour2(double pX, double pY) const;
    void Move();
    void Draw();

private:
    std::array<std::int32_t, 3> mMoveCode{};
    bool mFloating = false;
    std::int32_t mScaleX = 0, mScaleY = 0;
};

} // namespace game
