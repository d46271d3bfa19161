#include "world/clsMan.h"

namespace game {

void clsMan::Initialize() {
    mX = 0;
    mY = 0;
    mStrength = 100;
    mState = 1;
}

void clsMan::Move() {}

void clsMan::Draw() {}

} // namespace game
