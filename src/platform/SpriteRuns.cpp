/*
 * Caches, per row, the runs of zero mask pixels, and rescans a row only when the mask or colour
 * image carries a newer stamp than the row was built from.
 */
#include "platform/SpriteRuns.h"

#include <algorithm>

namespace platform {

void SpriteRuns::Update(const Bitmap& mask, const Bitmap& colour, int top, int bottom) {
    // Runs built against another colour image or height are dropped; fresh rows have builtAt 0,
    // which forces a rescan.
    if (colour_ != &colour || rows_.size() != static_cast<std::size_t>(mask.height)) {
        colour_ = &colour;
        rows_.assign(static_cast<std::size_t>(mask.height), RowRuns{});
    }
    const int width = std::min(mask.width, colour.width);
    bottom = std::min({bottom, mask.height, colour.height});
    for (int y = std::max(top, 0); y < bottom; ++y) {
        RowRuns& row = rows_[static_cast<std::size_t>(y)];
        if (row.builtAt != 0 && row.builtAt >= mask.RowStamp(y) &&
            row.builtAt >= colour.RowStamp(y))
            continue;
        row.spans.clear();
        row.mixed = false;
        const std::uint8_t* bits = mask.BitRow(y);
        const std::uint32_t* pixels = colour.ColourRow(y);
        int x = 0;
        while (x < width) {
            while (x < width && bits[x] != 0) {
                row.mixed |= pixels[x] != 0;
                ++x;
            }
            const int begin = x;
            while (x < width && bits[x] == 0) ++x;
            // Mask 1 1 0 0 0 1 gives {2, 5}; a see-through tail leaves begin at width and adds
            // nothing.
            if (x > begin) row.spans.push_back({begin, x});
        }
        row.builtAt = std::max(mask.RowStamp(y), colour.RowStamp(y));
    }
}

} // namespace platform
