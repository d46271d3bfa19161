// The scenery behind the fight: clouds, mountain ranges and a bridge at their parallax depths.
#pragma once

#include <cstdint>

namespace game {

class clsElements {
public:
    void Initialize();
    void Move();
    void Draw(bool pForeground);
    // The scenery is never solid.
    std::int32_t GetColour2(double pX, double pY) const;
};

} // namespace game
