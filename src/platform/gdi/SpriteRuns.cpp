/*
 * Caches, row by row, the column spans where a mask is zero, together with whether any masked-out
 * pixel has a non-zero colour. Update compares the bitmaps' write stamps with its own, rescans the
 * stale rows in the requested range, then has Pack flatten all the spans into one array.
 */
#include "platform/gdi/SpriteRuns.h"

#include <algorithm>

namespace platform {

void SpriteRuns::Update(const Bitmap& mask, const Bitmap& colour, int top, int bottom) {
    if (colour_ != &colour || rows_.size() != static_cast<std::size_t>(mask.height)) {
        colour_ = &colour;
        rows_.assign(static_cast<std::size_t>(mask.height), RowRuns{});
        packedStart_.assign(rows_.size() + 1, 0);
        packed_.clear();
        mixedRows_ = 0;
        currentAt_ = 0;
    }
    // Zero means the cache as a whole is not known to be current, so the rows must be checked one
    // by one.
    if (currentAt_ != 0 && currentAt_ >= mask.LastWrite() && currentAt_ >= colour.LastWrite())
        return;
    const int width = std::min(mask.width, colour.width);
    bottom = std::min({bottom, mask.height, colour.height});
    bool changed = false;
    for (int y = std::max(top, 0); y < bottom; ++y) {
        RowRuns& row = rows_[static_cast<std::size_t>(y)];
        if (row.builtAt != 0 && row.builtAt >= mask.RowStamp(y) &&
            row.builtAt >= colour.RowStamp(y))
            continue;
        changed = true;
        row.spans.clear();
        // Takes back the row's old share first, so a rescan cannot count it twice.
        mixedRows_ -= row.mixed ? 1 : 0;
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
            // Spans are half-open: mask bits 1 0 0 1 0 give {1, 3} and {4, 5}.
            if (x > begin) row.spans.push_back({begin, x});
        }
        row.builtAt = std::max(mask.RowStamp(y), colour.RowStamp(y));
        mixedRows_ += row.mixed ? 1 : 0;
    }
    if (changed) Pack();
    // Only a pass over every row proves the whole cache current.
    if (top <= 0 && bottom >= mask.height && mask.height <= colour.height)
        currentAt_ = std::max(mask.LastWrite(), colour.LastWrite());
    else
        currentAt_ = 0;
}

void SpriteRuns::Pack() {
    packed_.clear();
    for (std::size_t y = 0; y < rows_.size(); ++y) {
        packedStart_[y] = static_cast<std::uint32_t>(packed_.size());
        packed_.insert(packed_.end(), rows_[y].spans.begin(), rows_[y].spans.end());
    }
    // The extra entry closes the last row: rows with 2, 0 and 1 spans give starts 0, 2, 2, 3.
    packedStart_[rows_.size()] = static_cast<std::uint32_t>(packed_.size());
}

} // namespace platform
