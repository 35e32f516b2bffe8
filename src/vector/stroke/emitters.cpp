#include "vector/stroke/emitters.h"

#include "vector/clip/paint_clip.h"
#include "vector/clip/trapezoid_clip.h"
#include "vector/list/dl_format.h"
#include "vector/list/writer.h"
#include "vector/paint/paint_commands.h"

namespace vesk {
namespace {

// Only against a plain rectangle can the players clip a whole shape themselves.
bool playersClip() { return paintClip.paintClipMode == PaintClipMode::insideRectangle; }

// A shape of which the clip hides nothing is written whole, as it is without a clip, which paints what the whole
// stroke paints; this is how nearly every stroke under a producer's clip to the page goes.
template <class... Points>
bool writtenWhole(FixedPoint first, Points... rest) {
    if (playersClip()) return true;
    FixedBox extent = boxOfCorners(first, first);
    ((extent = enclosing(extent, boxOfCorners(rest, rest))), ...);
    return ge_ClipHidesNothingOf(extent);
}

Fixed roundedBound(Fixed bound) { return withoutFraction(fixAdd(bound, kFixedHalf - 1)); }

void emitRectInBounds(FixedBox box) {
    const FixedBox& bounds = paintClip.bounds;
    box.right = fixAdd(box.right, kFixedOne);
    box.bottom = fixAdd(box.bottom, kFixedOne);
    if (box.left < bounds.left) box.left = roundedBound(bounds.left);
    if (box.top < bounds.top) box.top = roundedBound(bounds.top);
    if (box.right > bounds.right) box.right = roundedBound(bounds.right);
    if (box.bottom > bounds.bottom) box.bottom = roundedBound(bounds.bottom);
    if (!isEmpty(wholeParts(box))) ge_EmitRect(box);
}

// The pieces of a stroke body are sampled at the bottom of each row and paint their right end, so an outline moved
// half a pixel to the left paints from the column of its leftmost x to that of its rightmost, as the players' own
// walk of the whole body does.
constexpr FixedPoint kHalfLeft = {-kFixedHalf, 0};
constexpr FixedPoint kRowDown = {0, kFixedOne};

// Each row of a body covers all that its outline reaches within the row, which is what the outline swept down by a
// row holds at the row's bottom: the corners farthest to the left and to the right become upright edges a row long,
// and the part of the outline below them moves down a row.
std::array<FixedPoint, 6> sweptOutline(FixedPoint corner, FixedPoint firstEdge, FixedPoint secondEdge) {
    const FixedPoint top = corner + kHalfLeft;
    const FixedPoint bottom = top + firstEdge + secondEdge + kRowDown;
    if (int64_t(firstEdge.x) * secondEdge.x <= 0) {
        // The side corners are the farthest, as they are for every body under a CTM that keeps right angles.
        const FixedPoint side = top + firstEdge;
        const FixedPoint otherSide = top + secondEdge;
        return {top, side, side + kRowDown, bottom, otherSide + kRowDown, otherSide};
    }
    // Both edges lean the same way, so the top and bottom corners are the farthest; the side corner whose edge from the
    // top is nearer level lies above the line between them.
    const bool firstIsNearerLevel =
        magnitude(int64_t(firstEdge.y) * secondEdge.x) < magnitude(int64_t(secondEdge.y) * firstEdge.x);
    const FixedPoint upper = top + (firstIsNearerLevel ? firstEdge : secondEdge);
    const FixedPoint lower = top + (firstIsNearerLevel ? secondEdge : firstEdge) + kRowDown;
    return {top, upper, bottom - kRowDown, bottom, lower, top + kRowDown};
}

// A strip of a few rows is taken across the middle of each row.
std::array<FixedPoint, 4> flatStripOutline(FixedPoint corner, FixedPoint firstEdge, FixedPoint secondEdge) {
    const FixedPoint top = corner + kHalfLeft + FixedPoint{0, kFixedHalf};
    return {top, top + firstEdge, top + firstEdge + secondEdge, top + secondEdge};
}

// A longer strip takes its two long sides at the top of each row, from the row of its top corner to that of its
// bottom corner, and each row reaches back at least two steps of the long sides toward the rows above it, which
// keeps the rows of a steep strip joined.
FillTrapezoid longStrip(FixedPoint corner, FixedPoint firstEdge, FixedPoint secondEdge) {
    const Fixed step = ge_FixDiv(secondEdge.x, secondEdge.y);
    const int64_t near = int64_t(corner.x) - ge_FixMul(fractionPart(corner.y), step);
    const int64_t far = near + firstEdge.x - ge_FixMul(firstEdge.y, step);
    int64_t left = std::min(near, far) - kFixedHalf;
    int64_t right = std::max(near, far) - kFixedHalf;
    if (step > 0) left = std::min(left, right - 2 * int64_t(step));
    if (step <= 0) right = std::max(right, left - 2 * int64_t(step));
    // Row y is sampled at the top of row y + 1; the trapezoid runs from the middle of the first such row to the middle
    // of the row below the last.
    const int rows = wholePart(int64_t(corner.y) + firstEdge.y + secondEdge.y) - wholePart(corner.y) + 1;
    const Fixed top = fixAdd(withoutFraction(corner.y), kFixedHalf);
    const Fixed height = pixelsToFixed(rows);
    const Fixed lead = -ge_FixMul(kFixedHalf, step);
    const Fixed fall = fixSub(ge_FixMul(height, step), ge_FixMul(kFixedHalf, step));
    const auto side = [&](int64_t x) { return TrapezoidSide{saturate(x + lead), saturate(x + fall), step}; };
    return {top, fixAdd(top, height), side(left), side(right)};
}

// The players' own walk of a whole strip keeps to the columns of its corners and one more on either side, where the
// long strip's rows, reaching back along it, would run on past its ends. Its rows are painted from the rounded x of
// their left side to that of their right, both included. The rows between the ends keep the strip's own sides.
void emitWithinColumns(const FillTrapezoid& strip, FixedPoint corner, FixedPoint firstEdge, FixedPoint secondEdge) {
    const int64_t x = corner.x;
    const auto [least, most] = std::minmax({x, x + firstEdge.x, x + secondEdge.x, x + firstEdge.x + secondEdge.x});
    const double low = double(wholePart(least) - 1) * kFixedOne - kFixedHalf;
    const double high = double(wholePart(most) + 1) * kFixedOne + kFixedHalf - 1;
    // The levels between which a side keeps within the columns.
    double from = strip.yTop, to = strip.yBottom;
    for (const TrapezoidSide& side : {strip.left, strip.right}) {
        if (side.slope == 0) continue;
        const double slope = double(side.slope) / kFixedOne;
        const auto [first, last] = std::minmax({(low - side.top) / slope, (high - side.top) / slope});
        from = std::max(from, strip.yTop + first);
        to = std::min(to, strip.yTop + last);
    }
    const Fixed middleTop = std::min(withoutFraction(fixAdd(toInt(from), kFixedOne - 1)), strip.yBottom);
    const Fixed middleBottom = std::max(withoutFraction(toInt(to)), middleTop);
    const auto emitEnd = [&](Fixed top, Fixed bottom) {
        if (top >= bottom) return;
        const FillTrapezoid end = sliceOf(strip, top, bottom);
        ConvexOutline outline = {{double(end.left.top), double(top)},
                                 {double(end.right.top), double(top)},
                                 {double(end.right.bottom), double(bottom)},
                                 {double(end.left.bottom), double(bottom)}};
        outline.keep({low, 0}, {1, 0});
        outline.keep({high, 0}, {-1, 0});
        outline.forEachPiece(ge_ClipToPaintClip);
    };
    emitEnd(strip.yTop, middleTop);
    if (middleTop < middleBottom) ge_ClipToPaintClip(sliceOf(strip, middleTop, middleBottom));
    emitEnd(middleBottom, strip.yBottom);
}

// The players draw the triangles of joins and caps through corners in whole pixels, each row from the column where
// the outline crosses the row's top to the column where it leaves it, the bottom row only at the bottom corner.
// Moved down a row and half a pixel to the left, with its top raised by the least step so that the bottom of the top
// row lies inside it, the outline paints the same rows. One that lies in a single row is its span.
template <size_t kCount>
void emitCornerPieces(std::array<FixedPoint, kCount> outline) {
    const auto [least, most] = std::ranges::minmax(outline, {}, &FixedPoint::y);
    const Fixed top = withoutFraction(least.y);
    writer.strokeTrapMode = true;
    if (wholePart(most.y) == wholePart(top)) {
        const auto [left, right] = std::ranges::minmax(outline, {}, &FixedPoint::x);
        const FixedBox row = {withoutFraction(left.x), top, fixAdd(withoutFraction(right.x), kFixedHalf - 1),
                              fixAdd(top, kFixedOne)};
        ge_ClipToPaintClip(trapezoidOfBox(row));
    } else {
        for (FixedPoint& point : outline) {
            const Fixed y = withoutFraction(point.y);
            point = {fixSub(withoutFraction(point.x), kFixedHalf), fixAdd(y, kFixedOne) - (y == top)};
        }
        forEachConvexPiece(outline, ge_ClipToPaintClip);
    }
    writer.strokeTrapMode = false;
}

}  // namespace

void vector_EmitParallelogram(FixedPoint corner, FixedPoint firstEdge, FixedPoint secondEdge) {
    for (FixedPoint* edge : {&firstEdge, &secondEdge}) {
        if (edge->y >= 0) continue;
        corner = corner + *edge;
        *edge = -*edge;
    }
    if (firstEdge.y > secondEdge.y) std::swap(firstEdge, secondEdge);
    if (writtenWhole(corner, corner + firstEdge, corner + secondEdge, corner + firstEdge + secondEdge)) {
        ge_EmitParallelogram(corner, firstEdge, secondEdge);
        return;
    }
    writer.strokeTrapMode = true;
    const int stripRows = wholePart(int64_t(corner.y) + firstEdge.y + secondEdge.y) - wholePart(corner.y);
    if (firstEdge.y < kStripRise && stripRows >= 3) {
        emitWithinColumns(longStrip(corner, firstEdge, secondEdge), corner, firstEdge, secondEdge);
    } else if (firstEdge.y < kStripRise) {
        forEachConvexPiece(flatStripOutline(corner, firstEdge, secondEdge), ge_ClipToPaintClip);
    } else {
        forEachConvexPiece(sweptOutline(corner, firstEdge, secondEdge), ge_ClipToPaintClip);
    }
    writer.strokeTrapMode = false;
}

void vector_EmitTriangle(FixedPoint a, FixedPoint b, FixedPoint c) {
    if (b.y < a.y) std::swap(a, b);
    if (c.y < a.y) std::swap(a, c);
    if (writtenWhole(a, b, c)) {
        ge_EmitTriangle(a, b, c);
    } else {
        emitCornerPieces(std::array{a, b, c});
    }
}

void vector_EmitQuadrilateral(FixedPoint a, FixedPoint b, FixedPoint c, FixedPoint d) {
    std::array outline = {a, b, c, d};
    if (!writtenWhole(a, b, c, d)) return emitCornerPieces(outline);
    std::rotate(outline.begin(), std::ranges::min_element(outline, {}, &FixedPoint::y), outline.end());
    ge_EmitTriangle(outline[0], outline[1], outline[2]);
    ge_EmitTriangle(outline[0], outline[2], outline[3]);
}

void vector_EmitAxisRect(FixedPoint a, FixedPoint b) {
    const FixedBox box = boxOfCorners(a, b);
    if (writtenWhole(a, b)) {
        emitRectInBounds(box);
    } else if (paintClip.paintClipMode == PaintClipMode::outsideRectangle) {
        ge_ClipRegionFill(trapezoidOfBox(box));
    } else {
        ge_ClipRegionRect(box);
    }
}

void vector_EmitThinLine(FixedPoint from, FixedPoint to) {
    const bool level = sameCell(from.y, to.y);
    if (level ? to.x < from.x : to.y < from.y) std::swap(from, to);
    if (level) to.y = from.y;
    const FillSegment segment = {from, to, sideBetween(from.x, to.x, fixSub(to.y, from.y)).slope};
    // A line is cut against the players' rectangle here too, which leaves whole those that lie inside it.
    if (playersClip() || !writtenWhole(from, to)) {
        ge_ClipSegmentToPaintClip(segment);
    } else {
        fillOutputs.fillSegmentOut(segment);
    }
}

}  // namespace vesk
