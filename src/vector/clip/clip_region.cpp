/*
 * Turns the clip path into the live region of trapezoids. ge_BuildClipRegion lays the rows first,
 * since storing a trapezoid looks up its row, then runs the path through the fill with fillOutputs
 * pointed at ge_StoreTrapezoid, and sorts last. A failure on the way leaves no live region.
 */
#include "vector/clip/clip_region.h"

#include <tuple>

#include "vector/clip/trapezoid_clip.h"
#include "vector/path/path_block.h"
#include "vector/scan/scan_converter.h"
#include "vector/state/save_stack.h"

namespace vesk {
namespace {

uint64_t lastSerial = 0;  // of the regions made so far

FixedBox regionBox() { return pixelsToFixed(page.pageClipBox); }

size_t rowOf(const ClipRegion& region, Fixed y) {
    return region.perBand ? size_t(wholePart(y) / page.linesPerBand) : 0;
}

bool ge_ClipRegionRows(ClipRegion& region) {
    const Fixed bottom = regionBox().bottom;
    const Fixed height = region.perBand ? pixelsToFixed(page.linesPerBand) : INT32_MAX;
    // The bottom itself is included: with bands of 100 lines and a bottom at 200 the rows are
    // 0-100, 100-200 and 200-200, so that rowOf has a row for a trapezoid at 200.
    for (Fixed y = 0; y <= bottom; y = fixAdd(y, height)) {
        if (!region.rows.push({y, std::min(fixAdd(y, height), bottom), 0, 0})) return false;
    }
    return true;
}

// The trapezoid lies within the page.
bool ge_StoreTrapezoid(const FillTrapezoid& trapezoid) {
    ClipRegion& region = *pathBlock.clipRegion;
    Fixed top = trapezoid.yTop;
    // Over bands of 100 lines a trapezoid from 50 to 250 is stored as 50-100, 100-200 and 200-250.
    // One without height is still stored once.
    do {
        RegionRow& row = region.rows[rowOf(region, top)];
        const Fixed bottom = std::min(trapezoid.yBottom, row.y1);
        if (!region.trapezoids.push(sliceOf(trapezoid, top, bottom))) return false;
        ++row.count;
        top = bottom;
    } while (top < trapezoid.yBottom);
    return true;
}

bool ge_ClipToBox(const FillTrapezoid& trapezoid) { return ge_ClipTrapezoid(trapezoid, regionBox()); }

// Sorting once, after the last trapezoid is in, keeps the build of an intricate clip from taking quadratic time.
void sortIntoRows(ClipRegion& region) {
    // ge_WalkRegion leaves a row at the first left bound beyond its box, so this order must hold.
    std::ranges::sort(region.trapezoids, {}, [&](const RegionTrapezoid& trapezoid) {
        return std::tuple(rowOf(region, trapezoid.yTop), trapezoid.leftBound(), trapezoid.yTop);
    });
    // Counts of 2, 0 and 3 give firsts of 0, 2 and 2.
    uint32_t first = 0;
    for (RegionRow& row : region.rows) row.first = std::exchange(first, first + row.count);
}

bool storeTrapezoidList(std::span<const PathPoint> points) {
    for (; points.size() >= 5; points = points.subspan(5)) {
        const FixedPoint topLeft = toFixed(points[0].at);
        const FixedPoint bottomRight = toFixed(points[2].at);
        const Fixed height = fixSub(bottomRight.y, topLeft.y);
        const FillTrapezoid trapezoid = {topLeft.y, bottomRight.y,
                                         sideBetween(topLeft.x, toFixed(points[3].at.x), height),
                                         sideBetween(toFixed(points[1].at.x), bottomRight.x, height)};
        if (height >= 0 && !ge_ClipToBox(trapezoid)) return false;
    }
    return true;
}

bool storeClipPath() {
    const Path& path = pathBlock.clipPath;
    // Both ways of storing send their pieces through fillOutputs, so the callers' outputs are put
    // back on failure too.
    const FillOutputs callers = std::exchange(fillOutputs, {ge_StoreTrapezoid});
    const bool stored = path.isTrapezoidList
                            ? storeTrapezoidList(path.points())
                            : ge_FillPath(path, pathBlock.clipFlags.rule, pathBlock.clipFlags.exterior, ge_ClipToBox);
    fillOutputs = callers;
    return stored;
}

}  // namespace

bool ge_NewClipRegion() {
    pathBlock.clipRegion = Shared<ClipRegion>::make();
    if (!pathBlock.clipRegion) return false;
    pathBlock.clipRegion->serial = ++lastSerial;
    return true;
}

void ge_TrimClipRegion() {
    if (pathBlock.clipRegion) ge_NewClipRegion();
}

void ge_ReleaseClipRegion() { pathBlock.clipRegion = {}; }

void ge_RestoreClipRegion(Shared<ClipRegion> inner, bool sameClipPath) {
    if (sameClipPath && !pathBlock.clipRegion) pathBlock.clipRegion = std::move(inner);
}

bool ge_BuildClipRegion(bool perBand) {
    // A region with bands also serves a request for a single row, but not the other way round.
    if (pathBlock.clipRegion && (pathBlock.clipRegion->perBand || !perBand)) return true;
    if (!ge_NewClipRegion()) return false;
    ClipRegion& region = *pathBlock.clipRegion;
    region.perBand = perBand;
    if (!ge_ClipRegionRows(region) || !storeClipPath()) {
        // Left in place, a half-filled region would pass the test at the top of the next call as
        // finished.
        ge_ReleaseClipRegion();
        return false;
    }
    sortIntoRows(region);
    region.serial = ++lastSerial;
    gs_ShareClipRegion();
    return true;
}

}  // namespace vesk
