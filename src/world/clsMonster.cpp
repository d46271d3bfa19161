#include "world/clsMonster.h"

#include "platform/Rounding.h"
#include "shell/modMain.h"

namespace game {

void clsMonster::Initialize() {
    mScaleX = platform::RoundEven(gPixelWidth);
    mScaleY = platform::RoundEven(gPixelHeight);
    mFileName = NextMonster();
    if (mFileName.empty()) return; // no monster left: every other field keeps its value
}

std::int32_t clsMonster::GetColour2(double, double) const {
    return -2;
}

void clsMonster::Move() {}

void clsMonster::Draw() {}

} // namespace game
