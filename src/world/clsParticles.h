// A fixed pool of small coloured squares thrown by cuts, hits, deaths and sinking monsters.
#pragma once

#include <array>
#include <cstdint>

namespace game {

class clsParticles {
public:
    struct Particle {
        bool alive = false;
        double X = 0, Y = 0;
        double SX = 0, SY = 0;
        double Size = 0;
        std::int32_t Color = 0;
    };
    static constexpr int kCount = 400;

    void Initialize();
    void Move();
    void Draw();

private:
    std::array<Particle, kCount + 1> mParticles{}; // slots 1 to 400
    std::int32_t mCursor = 0;
};

} // namespace game
