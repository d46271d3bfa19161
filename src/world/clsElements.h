// The scenery behind the fight: drifting clouds, two mountain ranges and a bridge, each drawn at
// its parallax depth. Never solid.
#pragma once

#include "graphics/kelSprites3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

struct SceneElement {
    bool Alive = false;
    double X = 0, Y = 0;
    double Depth = 0;
    double SX = 0, SY = 0;
    bool FixedX = false, FixedY = false;
    bool RepeatX = false, RepeatY = false;
    std::int32_t Kind = 0;
    bool Foreground = false;
    std::shared_ptr<kelSprites3> Picture; // shared by many elements
};

class clsElements {
public:
    void Initialize();
    void Move();
    void Draw(bool pForeground);
    std::int32_t GetColour2(double pX, double pY) const;
    void Add(double pX, double pY);

    // Elements from index 1; index 0 stays empty.
    const std::vector<SceneElement>& Items() const { return mItems; }

private:
    SceneElement& Append(const std::shared_ptr<kelSprites3>& pPicture, double pDepth);

    std::vector<SceneElement> mItems;
    std::vector<std::shared_ptr<kelSprites3>> mPictures; // clouds 1 to 3, mountains 4
};

} // namespace game
