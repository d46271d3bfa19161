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
    static constexpr std::int32_t kCount = 400;

    void Initialize();
    void Add(double pX, double pY, double pSX, double pSY, double pSize, std::int32_t pColor);
    void Move();
    void Draw();

    // Slot 1 to 400, and the slot written last (0 after Initialize).
    const Particle& Slot(std::int32_t pIndex) const {
        return mParticles[static_cast<std::size_t>(pIndex)];
    }
    std::int32_t Cursor() const { return mCursor; }

private:
    void Advance();

    std::array<Particle, kCount + 1> mParticles{}; // index 0 is never used
    std::int32_t mCursor = 0;
};

} // namespace game
