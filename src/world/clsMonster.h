// The huge monster: a picture from the Monsters folder that is at once its look and its body.
// Its file name gives its number, display name and movement codes; its colours decide which
// cells are empty, solid, grippable, cuttable, deadly or weak spots.
#pragma once

#include "graphics/kelSprites3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace game {

// What a monster's file name says.
struct MonsterName {
    std::string id;
    std::string name;
    std::array<std::int32_t, 3> moveCodes{};
};

// Reads a file name: number, display name (underscores become spaces) and up to three
// movement codes. Throws the monster's file-name error for a name that makes no sense.
MonsterName ParseMonsterFileName(const std::string& pFileName);

constexpr std::uint32_t kErrorMonsterFileName = 0x8004000Au;

class clsMonster {
public:
    clsMonster();
    ~clsMonster();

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
    void SetColour2(double pX, double pY, std::int32_t pColor);
    std::int32_t GetColour2(double pX, double pY) const;
    void MonsterMotion();
    void Move();
    void Draw();

    bool Floating() const { return mFloating; }
    std::int32_t MoveCode(int pIndex) const {
        return mMoveCode[static_cast<std::size_t>(pIndex - 1)];
    }

private:
    bool OnGround() const;
    void WalkStep(double pIncrement);
    void CarryMan(double pOldX, double pOldY);

    std::array<std::int32_t, 3> mMoveCode{};
    bool mFloating = false;
    std::int32_t mScaleX = 0, mScaleY = 0;
    std::unique_ptr<kelSprites3> mBody;
};

} // namespace game
