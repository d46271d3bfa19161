// The opaque runs of a sprite: for each row of a mask drawn over its colour image, the spans
// that a masked draw must copy. Kept with the mask and rebuilt row by row when either bitmap
// changes, so drawing a sprite costs one copy of its opaque pixels and nothing else.
#pragma once

#include "platform/GdiObjects.h"

#include <cstdint>
#include <vector>

namespace platform {

class SpriteRuns {
public:
    struct Span {
        std::int32_t begin; // first opaque column
        std::int32_t end;   // one past the last
    };

    // Brings the rows [top, bottom) up to date with the mask and the colour image.
    void Update(const Bitmap& mask, const Bitmap& colour, int top, int bottom);

    const std::vector<Span>& Row(int y) const { return rows_[static_cast<std::size_t>(y)].spans; }

    // True when some see-through pixel of row y is not black in the colour image: there the
    // masked draw ORs the colour into the destination, which a copy of the runs cannot give.
    bool RowHasSeeThroughColour(int y) const { return rows_[static_cast<std::size_t>(y)].mixed; }

private:
    struct RowRuns {
        std::vector<Span> spans;
        bool mixed = false;
        std::uint64_t builtAt = 0;
    };
    const Bitmap* colour_ = nullptr;
    std::vector<RowRuns> rows_;
    std::uint64_t stamp_ = 0;
};

} // namespace platform
