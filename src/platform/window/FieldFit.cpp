/*
 * Computes the field's size and centred position from integer arithmetic alone, keeping no state
 * between calls.
 */
#include "platform/window/FieldFit.h"

#include <algorithm>

namespace platform {

FieldPlacement FitField(int fieldWidth, int fieldHeight, int areaWidth, int areaHeight) {
    FieldPlacement placement;
    // Sizes of zero or less count as 1, so the divisions below cannot divide by zero.
    fieldWidth = std::max(fieldWidth, 1);
    fieldHeight = std::max(fieldHeight, 1);
    areaWidth = std::max(areaWidth, 1);
    areaHeight = std::max(areaHeight, 1);
    // Integer division rounds down: 640x480 in 1920x1080 gives min(3, 2) = 2, so 1280x960 at (320,
    // 60).
    placement.factor = std::min(areaWidth / fieldWidth, areaHeight / fieldHeight);
    if (placement.factor >= 1) {
        placement.width = fieldWidth * placement.factor;
        placement.height = fieldHeight * placement.factor;
    } else if (static_cast<long long>(areaWidth) * fieldHeight <=
               static_cast<long long>(areaHeight) * fieldWidth) {
        // Chosen: A window smaller than the field. It shows all of it, shrunk, shape kept.
        placement.width = areaWidth;
        // 640x480 in 600x480 becomes 600x450; a very flat field still keeps one row.
        placement.height = std::max(
            1, static_cast<int>(static_cast<long long>(areaWidth) * fieldHeight / fieldWidth));
    } else {
        placement.height = areaHeight;
        placement.width = std::max(
            1, static_cast<int>(static_cast<long long>(areaHeight) * fieldWidth / fieldHeight));
    }
    placement.left = (areaWidth - placement.width) / 2;
    placement.top = (areaHeight - placement.height) / 2;
    return placement;
}

} // namespace platform
