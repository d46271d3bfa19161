// The opaque runs of a sprite: for each row of a mask drawn over its colour image, the spans
// that a masked draw must copy. Kept with the mask and rebuilt row by row when either bitmap
// changes, so drawing a sprite costs one copy of its opaque pixels and nothing else.
#pragma once

#include "platform/gdi/GdiObjects.h"

#include <cstdint>
#include <span>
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

    std::span<const Span> Row(int y) const {
        return {packed_.data() + packedStart_[static_cast<std::size_t>(y)],
                packed_.data() + packedStart_[static_cast<std::size_t>(y) + 1]};
    }

    // True when some see-through pixel of row y is not black in the colour image: there the
    // masked draw ORs the colour into the destination, which a copy of the runs cannot give.
    bool RowHasSeeThroughColour(int y) const { return rows_[static_cast<std::size_t>(y)].mixed; }
    bool AnyRowHasSeeThroughColour() const { return mixedRows_ > 0; }

private:
    struct RowRuns {
        std::vector<Span> spans;
        bool mixed = false;
        std::uint64_t builtAt = 0;
    };
    void Pack();

    const Bitmap* colour_ = nullptr;
    std::vector<RowRuns> rows_;
    int mixedRows_ = 0;
    // Nothing was written to either bitmap since this stamp: the whole cache is current.
    std::uint64_t currentAt_ = 0;
    // All rows' spans in one array, which the draw walks without chasing a pointer per row.
    std::vector<Span> packed_;
    std::vector<std::uint32_t> packedStart_;
};

} // namespace platform
