#include "world/clsElements.h"

namespace game {

void clsElements::Initialize() {}

void clsElements::Move() {}

void clsElements::Draw(bool) {}

std::int32_t clsElements::GetColour2(double, double) const {
    return -2;
}

} // namespace game
