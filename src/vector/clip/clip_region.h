// A clip that is no rectangle: its visible area as trapezoids, in horizontal rows.
#pragma once

#include <array>
#include <span>

#include "base/owners.h"
#include "base/page.h"
#include "vector/scan/trapezoid.h"

namespace vesk {

using RegionTrapezoid = FillTrapezoid;

struct RegionRow {
    Fixed y0, y1;
    uint32_t first, count;  // its stretch of the region's trapezoids, sorted by left bound
};

// Lies within the page's clip box. No trapezoid crosses from one row into the next.
struct ClipRegion {
    Array<RegionRow> rows;  // from the top down
    Array<RegionTrapezoid> trapezoids;
    bool perBand = false;
    // Given anew whenever the region is made or built, so that what a walk learned of one region is never taken for
    // another that comes to lie at the same place.
    uint64_t serial = 0;

    std::span<const RegionTrapezoid> of(const RegionRow& row) const {
        return trapezoids.span().subspan(row.first, row.count);
    }
};

// Builds pathBlock.clipRegion from the clip path unless it stands already: one row per band, or a single row.
// Returns false when memory ran out.
bool ge_BuildClipRegion(bool perBand);
// Gives the live state an empty region of its own.
bool ge_NewClipRegion();
// Empties the live region, so that it hides everything until it is released.
void ge_TrimClipRegion();
void ge_ReleaseClipRegion();
// After PopGS: keeps a region that the inner level built for the very clip that has been restored.
void ge_RestoreClipRegion(Shared<ClipRegion> inner, bool sameClipPath);

// Calls visit(trapezoid) for those whose bounds touch the box, until it returns false.
template <class Visit>
bool ge_WalkRegion(const ClipRegion& region, const FixedBox& box, Visit&& visit) {
    const RegionRow* row = std::partition_point(region.rows.begin(), region.rows.end(),
                                                [&](const RegionRow& above) { return above.y1 < box.top; });
    for (; row != region.rows.end() && row->y0 <= box.bottom; ++row) {
        for (const RegionTrapezoid& trapezoid : region.of(*row)) {
            if (trapezoid.leftBound() > box.right) break;
            if (trapezoid.yBottom < box.top || trapezoid.yTop > box.bottom || trapezoid.rightBound() < box.left)
                continue;
            if (!visit(trapezoid)) return false;
        }
    }
    return true;
}

}  // namespace vesk
