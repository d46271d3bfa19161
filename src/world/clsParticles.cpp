#include "world/clsParticles.h"

namespace game {

void clsParticles::Initialize() {
    mParticles.fill(Particle{});
    mCursor = 0;
}

void clsParticles::Move() {}

void clsParticles::Draw() {}

} // namespace game
