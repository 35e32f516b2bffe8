// Trapezoids into the display lists, cut at the band edges.
#pragma once

#include "vector/list/band_commands.h"
#include "vector/scan/trapezoid.h"

namespace vesk {

// The command that trapezoids are appended to: a plain fill, or a glyph or stamp with its position.
struct TrapezoidOwner {
    CommandWords header;
    uint16_t content = kBandHasVector;
    int64_t extraCost = 0;
};

// A row is painted where the trapezoid covers its bottom. False when memory ran out.
bool ge_WriteTrapezoid(const FillTrapezoid& trapezoid, const TrapezoidOwner& owner);

// Too low to reach another row, or narrower than half a pixel throughout.
constexpr bool staysInOneRow(const FillTrapezoid& t) { return wholePart(t.yTop) == wholePart(t.yBottom); }
constexpr bool isSliver(const FillTrapezoid& t) {
    return (int64_t(t.right.top) - t.left.top < kFixedHalf) & (int64_t(t.right.bottom) - t.left.bottom < kFixedHalf);
}

}  // namespace vesk
