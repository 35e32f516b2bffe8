#include "vector/clip/trapezoid_clip.h"

#include <array>

#include "vector/clip/paint_clip.h"
#include "vector/list/writer.h"
#include "vector/path/path_block.h"

namespace vesk {
namespace {

// The levels at which a trapezoid is cut into slices, kept in order.
struct Cuts {
    Fixed top, bottom;
    std::array<Fixed, 4> levels{};
    size_t count = 0;

    // Cuts where two sides that run from top to bottom cross.
    void addCrossing(const TrapezoidSide& a, const TrapezoidSide& b) {
        if ((a.top < b.top) == (a.bottom < b.bottom)) return;
        const double above = double(a.top) - b.top;
        const double below = double(b.bottom) - a.bottom;
        const Fixed level = toInt(top + (double(bottom) - top) * above / (above + below) + 0.5);
        if (isThin(top, level) || isThin(level, bottom)) return;
        size_t place = count++;
        for (; place > 0 && levels[place - 1] > level; --place) levels[place] = levels[place - 1];
        levels[place] = level;
    }

    template <class Visit>
    bool forEachSlice(Visit&& visit) const {
        Fixed from = top;
        for (const Fixed level : std::span(levels.data(), count)) {
            if (!isThin(from, level) && !visit(std::exchange(from, level), level)) return false;
        }
        return visit(from, bottom);
    }
};

constexpr TrapezoidSide upright(Fixed x) { return {x, x, 0}; }
constexpr int64_t middleOf(const TrapezoidSide& side) { return (int64_t(side.top) + side.bottom) / 2; }

// The box that lies wholly inside a trapezoid; it is empty for a slanted, narrow one.
FixedBox innerBox(const FillTrapezoid& t) {
    return {std::max(t.left.top, t.left.bottom), t.yTop, std::min(t.right.top, t.right.bottom), t.yBottom};
}

FixedBox outerBox(const FillTrapezoid& t) {
    return {std::min(t.left.top, t.left.bottom), t.yTop, std::max(t.right.top, t.right.bottom), t.yBottom};
}

// No side crosses an edge of the box inside the slice, so each is either inside or replaced by the edge.
bool emitSliceInBox(const FillTrapezoid& slice, const FixedBox& box) {
    if (middleOf(slice.right) < box.left || middleOf(slice.left) > box.right) return true;
    const auto limited = [&](const TrapezoidSide& side) {
        if (middleOf(side) <= box.left) return upright(box.left);
        if (middleOf(side) >= box.right) return upright(box.right);
        const Fixed top = std::clamp(side.top, box.left, box.right);
        const Fixed bottom = std::clamp(side.bottom, box.left, box.right);
        // A side that the box leaves as it is keeps its slope, so that its rows stay those of the rest of its edge.
        if (top == side.top && bottom == side.bottom) return side;
        return sideBetween(top, bottom, fixSub(slice.yBottom, slice.yTop));
    };
    return fillOutputs.fillTrapezoidOut({slice.yTop, slice.yBottom, limited(slice.left), limited(slice.right)});
}

bool ge_EdgesClose(const TrapezoidSide& a, const TrapezoidSide& b) {
    return magnitude(int64_t(a.top) - b.top) < kFixedOne && magnitude(int64_t(a.bottom) - b.bottom) < kFixedOne;
}

// Of two slices that miss each other by less than a pixel the gap is emitted, so that a thin shape is not lost.
bool emitOverlap(const FillTrapezoid& a, const FillTrapezoid& b) {
    FillTrapezoid overlap = {a.yTop, a.yBottom, middleOf(a.left) > middleOf(b.left) ? a.left : b.left,
                             middleOf(a.right) < middleOf(b.right) ? a.right : b.right};
    if (middleOf(overlap.right) < middleOf(overlap.left)) {
        if (!ge_EdgesClose(overlap.left, overlap.right)) return true;
        std::swap(overlap.left, overlap.right);
    }
    ge_MeetAtTip(overlap);
    return fillOutputs.fillTrapezoidOut(overlap);
}

// Keeps the part of a segment on one side of a line whose x is known at the levels of the segment's two ends.
bool keepBeside(FillSegment& segment, const TrapezoidSide& line, int side) {
    const double fromInside = side * (double(segment.from.x) - line.top);
    const double toInside = side * (double(segment.to.x) - line.bottom);
    if (fromInside >= 0 && toInside >= 0) return true;
    if (fromInside < 0 && toInside < 0) return false;
    const double share = fromInside / (fromInside - toInside);
    const FixedPoint crossing = {toInt(line.top + share * (double(line.bottom) - line.top)),
                                 toInt(segment.from.y + share * (double(segment.to.y) - segment.from.y) + 0.5)};
    (fromInside < 0 ? segment.from : segment.to) = crossing;
    return !isThin(segment.from.y, segment.to.y);
}

bool emitLevelSegment(FillSegment segment, const FillTrapezoid& within) {
    const Fixed y = std::clamp(segment.from.y, within.yTop, within.yBottom);
    const FillTrapezoid row = sliceOf(within, y, y);
    segment.from.x = std::max(segment.from.x, row.left.top);
    segment.to.x = std::min(segment.to.x, row.right.top);
    return segment.to.x < segment.from.x || fillOutputs.fillSegmentOut(segment);
}

template <class Visit>
bool walkLiveRegion(const FixedBox& box, Visit&& visit) {
    return !pathBlock.clipRegion || ge_WalkRegion(*pathBlock.clipRegion, box, visit);
}

// Whether a region trapezoid and a box can share any area. Their true extents are compared, not the whole pixels of
// their bounds, so that a piece lying within the pixel column where a region trapezoid begins or ends still meets it.
bool overlapsStrictly(const RegionTrapezoid& part, const FixedBox& box) {
    const FixedBox extent = outerBox(part);
    return extent.left < box.right && extent.right > box.left && part.yTop < box.bottom && part.yBottom > box.top;
}

// The first row of the region whose bottom lies below `y`. The hint, where the last search ended, is tried first and
// then the row after it, since shapes mostly come down the page; it names the row found.
size_t firstRowBelow(const Array<RegionRow>& rows, size_t& hint, Fixed y) {
    const auto isFirst = [&](size_t row) {
        return row < rows.size() && rows[row].y1 > y && (row == 0 || rows[row - 1].y1 <= y);
    };
    if (!isFirst(hint) && !isFirst(++hint)) {
        hint = size_t(
            std::partition_point(rows.begin(), rows.end(), [&](const RegionRow& above) { return above.y1 <= y; }) -
            rows.begin());
    }
    return hint;
}

size_t spanRowHint = 0;  // where the last span was found

// The last row found to hold a single box with area, as a clip to the page gives; slanted spans mostly come one after
// another within one row, and then the row need not be looked up again.
struct SoleBoxRow {
    uint64_t regionSerial = 0;  // none
    Fixed from = 0, y1 = 0;     // the levels from <= y < y1, for which it is the first row whose bottom lies below y
    RegionTrapezoid part{};
};

SoleBoxRow soleBoxRow;

// Finds the region's row that holds `y` and keeps it, when its only trapezoid is a box with area. Seldom needed, so
// kept apart from the test of the kept row.
[[gnu::noinline]] bool findSoleBoxRow(const ClipRegion& region, Fixed y) {
    const size_t at = firstRowBelow(region.rows, spanRowHint, y);
    if (at >= region.rows.size()) return false;
    const RegionRow& row = region.rows[at];
    if (row.y0 > y || row.count != 1) return false;
    const RegionTrapezoid& part = region.of(row)[0];
    if (!part.isUpright() || part.hasNoArea()) return false;
    const Fixed above = at == 0 ? INT32_MIN : region.rows[at - 1].y1;
    soleBoxRow = {region.serial, std::max(above, row.y0), row.y1, part};
    return true;
}

// A part of a stroke body paints the column of its right end, where a fill stops short of its own. So that the clip
// keeps of it what a fill keeps, the clip's right side is taken to the left, wherever the clip is a pixel wide or more;
// where it is narrower it is taken as it is, so that a thin clip keeps its line. An upright side goes to just short of
// the middle of the last column that a fill paints, so that the part keeps each of its own columns up to that one; a
// slanted side, whose last column changes from row to row, goes a whole pixel to the left.
FixedBox strokeReach(FixedBox box) {
    if (!writer.strokeTrapMode || int64_t(box.right) - box.left < kFixedOne) return box;
    box.right = std::max(box.left, Fixed(int64_t(roundedPart(box.right)) * kFixedOne - kFixedHalf - 1));
    return box;
}

template <class Clip>
bool forEachStrokeReach(const RegionTrapezoid& part, Clip&& clip) {
    const auto narrowed = [](RegionTrapezoid piece) {
        piece.right.top = fixSub(piece.right.top, kFixedOne);
        piece.right.bottom = fixSub(piece.right.bottom, kFixedOne);
        return piece;
    };
    if (part.isUpright()) return clip(trapezoidOfBox(strokeReach(part.uprightBox())));
    const int64_t top = int64_t(part.right.top) - part.left.top, bottom = int64_t(part.right.bottom) - part.left.bottom;
    if (top >= kFixedOne && bottom >= kFixedOne) return clip(narrowed(part));
    if (top < kFixedOne && bottom < kFixedOne) return clip(part);
    // The level at which the part is a pixel wide.
    const double share = double(kFixedOne - top) / double(bottom - top);
    const Fixed level =
        std::clamp(toInt(part.yTop + share * (double(part.yBottom) - part.yTop)), part.yTop, part.yBottom);
    const RegionTrapezoid upper = sliceOf(part, part.yTop, level), lower = sliceOf(part, level, part.yBottom);
    return top < kFixedOne ? clip(upper) && clip(narrowed(lower)) : clip(narrowed(upper)) && clip(lower);
}

// A slanted span within a row whose only trapezoid is a box around it, as a clip to the page gives, is passed whole;
// the walk of the region would come to the same. The row is the one kept, which holds the span's top.
[[gnu::always_inline]] inline bool liesInKeptSoleBox(const FillTrapezoid& trapezoid) {
    const SoleBoxRow& kept = soleBoxRow;
    return trapezoid.yBottom <= kept.y1 && contains(strokeReach(kept.part.uprightBox()), outerBox(trapezoid));
}

bool inKeptRow(const ClipRegion& region, Fixed y) {
    const SoleBoxRow& kept = soleBoxRow;
    return kept.regionSerial == region.serial && kept.from <= y && y < kept.y1;
}

size_t holdRowHint = 0;  // the first row that the last box reached

// Whether the rows of the region that the box reaches each hold a single upright box around it.
bool regionHolds(const FixedBox& box) {
    if (!pathBlock.clipRegion) return false;
    const ClipRegion& region = *pathBlock.clipRegion;
    const Array<RegionRow>& rows = region.rows;
    const size_t first = firstRowBelow(rows, holdRowHint, box.top);
    if (first >= rows.size()) return false;
    for (Fixed reached = box.top; const RegionRow& row : rows.span().subspan(first)) {
        if (row.count != 1) return false;
        const RegionTrapezoid& part = region.of(row)[0];
        if (!part.isUpright() || part.yTop > reached || part.left.top > box.left || part.right.top < box.right)
            return false;
        reached = std::max(reached, part.yBottom);
        if (reached >= box.bottom) return true;
    }
    return false;
}

FixedBox boundsOf(const FillTrapezoid& trapezoid) {
    return {trapezoid.leftBound(), trapezoid.yTop, trapezoid.rightBound(), trapezoid.yBottom};
}

bool clipByPart(const FillTrapezoid& trapezoid, const RegionTrapezoid& part) {
    if (trapezoid.isUpright()) return ge_ClipTrapezoid(part, trapezoid.uprightBox());
    if (part.isUpright()) return ge_ClipTrapezoid(trapezoid, part.uprightBox());
    return ge_IntersectTrapezoids(part, trapezoid);
}

// A part of the region that begins within a row and holds that row's bottom alone is, in the row, what a fill of it
// paints there: the wider of its two ends, as a fill's piece of one row keeps. A part of a stroke body, whose rows are
// sampled at their bottoms only, is cut by that box.
bool clipStrokeByPart(const FillTrapezoid& trapezoid, const RegionTrapezoid& part) {
    const Fixed rowEnd = fixAdd(withoutFraction(part.yTop), kFixedOne);
    const bool oneRow =
        fractionPart(part.yTop) != 0 && part.yBottom >= rowEnd && part.yBottom < fixAdd(rowEnd, kFixedOne);
    if (!oneRow)
        return forEachStrokeReach(part, [&](const RegionTrapezoid& reach) { return clipByPart(trapezoid, reach); });
    const FillTrapezoid row = sliceOf(part, part.yTop, rowEnd);
    return ge_ClipTrapezoid(trapezoid, strokeReach({std::min(row.left.top, row.left.bottom), part.yTop,
                                                    std::max(row.right.top, row.right.bottom), rowEnd}));
}

// The walk of the region for a span that it does not pass whole, kept apart from the common case, which it would
// otherwise weigh down.
[[gnu::noinline]] bool walkRegionSpan(const FillTrapezoid& trapezoid) {
    const FixedBox extent = outerBox(trapezoid);
    return walkLiveRegion(boundsOf(trapezoid), [&](const RegionTrapezoid& part) {
        if (!overlapsStrictly(part, extent)) return true;
        if (part.hasNoArea()) return !writer.strokeTrapMode || ge_IntersectTrapezoids(part, trapezoid);
        return writer.strokeTrapMode ? clipStrokeByPart(trapezoid, part) : clipByPart(trapezoid, part);
    });
}

// A span that the kept row does not hold: its row is looked up, and where no single box of it holds the span, the
// span is walked.
[[gnu::noinline]] bool clipSpanBeyondKeptRow(const FillTrapezoid& trapezoid) {
    const bool whole = pathBlock.clipRegion && !trapezoid.isUpright() &&
                       findSoleBoxRow(*pathBlock.clipRegion, trapezoid.yTop) && liesInKeptSoleBox(trapezoid);
    return whole ? fillOutputs.fillTrapezoidOut(trapezoid) : walkRegionSpan(trapezoid);
}

}  // namespace

bool ge_ClipTrapezoid(const FillTrapezoid& trapezoid, FixedBox box) {
    if (box.right < box.left) std::swap(box.left, box.right);
    const FixedBox extent = outerBox(trapezoid);
    const FixedBox common = intersection(extent, box);
    if (isEmpty(common)) return true;
    if (contains(box, extent)) return fillOutputs.fillTrapezoidOut(trapezoid);
    if (contains(innerBox(trapezoid), box)) return fillOutputs.fillTrapezoidOut(trapezoidOfBox(box));

    const bool shortened = common.top != trapezoid.yTop || common.bottom != trapezoid.yBottom;
    if (shortened && !paintClip.keepThinPieces && isThin(common.top, common.bottom)) return true;
    const FillTrapezoid piece = sliceOf(trapezoid, common.top, common.bottom);
    Cuts cuts{piece.yTop, piece.yBottom};
    for (const Fixed edge : {box.left, box.right}) {
        cuts.addCrossing(piece.left, upright(edge));
        cuts.addCrossing(piece.right, upright(edge));
    }
    return cuts.forEachSlice([&](Fixed top, Fixed bottom) { return emitSliceInBox(sliceOf(piece, top, bottom), box); });
}

bool ge_IntersectTrapezoids(const FillTrapezoid& first, const FillTrapezoid& second) {
    Cuts cuts{std::max(first.yTop, second.yTop), std::min(first.yBottom, second.yBottom)};
    if (isThin(cuts.top, cuts.bottom)) return true;
    const FillTrapezoid a = sliceOf(first, cuts.top, cuts.bottom);
    const FillTrapezoid b = sliceOf(second, cuts.top, cuts.bottom);
    for (const TrapezoidSide& side : {a.left, a.right}) {
        cuts.addCrossing(side, b.left);
        cuts.addCrossing(side, b.right);
    }
    return cuts.forEachSlice(
        [&](Fixed top, Fixed bottom) { return emitOverlap(sliceOf(a, top, bottom), sliceOf(b, top, bottom)); });
}

bool ge_ClipBoxByTrapezoid(const FillSegment& segment, const FillTrapezoid& trapezoid) {
    const Fixed top = std::max(segment.from.y, trapezoid.yTop);
    const Fixed bottom = std::min(segment.to.y, trapezoid.yBottom);
    if (contains(innerBox(trapezoid), boxOfCorners(segment.from, segment.to)))
        return fillOutputs.fillSegmentOut(segment);
    if (sameCell(segment.from.y, segment.to.y)) {
        const bool beside = segment.to.y < trapezoid.yTop || segment.from.y > trapezoid.yBottom;
        return beside || emitLevelSegment(segment, trapezoid);
    }
    if (isThin(top, bottom)) return true;

    const TrapezoidSide course = {segment.from.x, segment.to.x, segment.slope};
    const TrapezoidSide cut = sliceOf({segment.from.y, segment.to.y, course, course}, top, bottom).left;
    FillSegment piece = {{cut.top, top}, {cut.bottom, bottom}, segment.slope};
    if (!keepBeside(piece, sliceOf(trapezoid, top, bottom).left, 1)) return true;
    if (!keepBeside(piece, sliceOf(trapezoid, piece.from.y, piece.to.y).right, -1)) return true;
    return fillOutputs.fillSegmentOut(piece);
}

bool ge_ClipTrapezoidBox(const FillSegment& segment, const FixedBox& box) {
    return isEmpty(box) || ge_ClipBoxByTrapezoid(segment, trapezoidOfBox(box));
}

// Every slanted piece of a fill comes this way, so the common case, a span in the row kept, calls nothing but its way
// out.
bool ge_ClipRegionSpan(const FillTrapezoid& trapezoid) {
    if (trapezoid.hasNoArea()) return true;
    if (!pathBlock.clipRegion || trapezoid.isUpright() || !inKeptRow(*pathBlock.clipRegion, trapezoid.yTop))
        return clipSpanBeyondKeptRow(trapezoid);
    return liesInKeptSoleBox(trapezoid) ? fillOutputs.fillTrapezoidOut(trapezoid) : walkRegionSpan(trapezoid);
}

bool ge_ClipRegionBox(const FillSegment& segment) {
    FixedBox bounds = boxOfCorners(segment.from, segment.to);
    bounds.left = withoutFraction(bounds.left);
    return walkLiveRegion(bounds, [&](const RegionTrapezoid& part) { return ge_ClipBoxByTrapezoid(segment, part); });
}

bool ge_ClipRegionRect(const FixedBox& box) {
    // The walk goes by whole pixels, so it is given the whole pixel of the box's left side.
    FixedBox reach = box;
    reach.left = withoutFraction(box.left);
    return walkLiveRegion(reach, [&](const RegionTrapezoid& part) {
        return !overlapsStrictly(part, box) || ge_ClipTrapezoid(part, box);
    });
}

bool ge_ClipRegionFill(const FillTrapezoid& trapezoid) {
    if (trapezoid.hasNoArea()) return true;
    return std::ranges::all_of(paintClip.boxes(), [&](const FixedBox& strip) {
        if (isEmpty(strip)) return true;
        const FixedBox box = strokeReach(strip);
        if (!trapezoid.isUpright()) return ge_ClipTrapezoid(trapezoid, box);
        const FixedBox visible = intersection(trapezoid.uprightBox(), box);
        return isEmpty(visible) || fillOutputs.fillRectOut(visible);
    });
}

bool ge_ClipToPaintClip(const FillTrapezoid& trapezoid) {
    return paintClip.paintClipMode == PaintClipMode::region ? ge_ClipRegionSpan(trapezoid)
                                                            : ge_ClipRegionFill(trapezoid);
}

// A fill whose pieces the clip holds whole takes one of these. Each piece goes out as the cut would send it; only the
// rare upright one, and in a region one that reaches beyond the row kept, are cut all the same.
bool passHeldByRectangle(const FillTrapezoid& trapezoid) {
    if (trapezoid.isUpright()) return ge_ClipRegionFill(trapezoid);
    return trapezoid.hasNoArea() || isEmpty(outerBox(trapezoid)) || fillOutputs.fillTrapezoidOut(trapezoid);
}

bool passHeldByRegion(const FillTrapezoid& trapezoid) {
    const bool inRowKept = inKeptRow(*pathBlock.clipRegion, trapezoid.yTop) && trapezoid.yBottom <= soleBoxRow.y1;
    if (trapezoid.isUpright() || !inRowKept) return ge_ClipRegionSpan(trapezoid);
    return trapezoid.hasNoArea() || fillOutputs.fillTrapezoidOut(trapezoid);
}

TrapezoidOut ge_PaintClipFor(const FixedBox& extent) {
    switch (paintClip.paintClipMode) {
        case PaintClipMode::insideRectangle: {
            const bool held = !isEmpty(paintClip.bounds) && contains(paintClip.bounds, extent);
            return held ? passHeldByRectangle : ge_ClipToPaintClip;
        }
        case PaintClipMode::region: return regionHolds(extent) ? passHeldByRegion : ge_ClipToPaintClip;
        case PaintClipMode::outsideRectangle: break;
    }
    return ge_ClipToPaintClip;
}

bool ge_ClipSegmentToPaintClip(const FillSegment& segment) {
    if (paintClip.paintClipMode == PaintClipMode::region) return ge_ClipRegionBox(segment);
    return std::ranges::all_of(paintClip.boxes(),
                               [&](const FixedBox& box) { return ge_ClipTrapezoidBox(segment, box); });
}

bool ge_ClipHidesNothingOf(const FixedBox& extent) {
    const FixedBox box = {fixSub(withoutFraction(extent.left), kFixedOne), withoutFraction(extent.top),
                          fixAdd(withoutFraction(extent.right), 2 * kFixedOne),
                          fixAdd(withoutFraction(extent.bottom), kFixedOne)};
    if (!contains(paintClip.bounds, box)) return false;
    switch (paintClip.paintClipMode) {
        case PaintClipMode::insideRectangle: return true;
        case PaintClipMode::outsideRectangle: {
            const FixedBox excluded = toFixed(pathBlock.clipPath.box);
            return box.right <= excluded.left || box.left >= excluded.right || box.bottom <= excluded.top ||
                   box.top >= excluded.bottom;
        }
        case PaintClipMode::region: return regionHolds(box);
    }
    return false;
}

}  // namespace vesk
