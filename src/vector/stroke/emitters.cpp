#include "vector/stroke/emitters.h"

#include "vector/clip/paint_clip.h"
#include "vector/clip/trapezoid_clip.h"
#include "vector/list/writer.h"
#include "vector/paint/paint_commands.h"

namespace vesk {
namespace {

// Only against a plain rectangle can the players clip a whole shape themselves.
bool playersClip() { return paintClip.paintClipMode == PaintClipMode::insideRectangle; }

TrapezoidSide edgeBetween(FixedPoint upper, FixedPoint lower, Fixed top, Fixed bottom) {
    const TrapezoidSide edge = sideBetween(upper.x, lower.x, fixSub(lower.y, upper.y));
    return sliceOf({upper.y, lower.y, edge, edge}, top, bottom).left;
}

// The part of a convex outline between two levels that have no vertex between them.
template <size_t kCount>
FillTrapezoid pieceBetween(const std::array<FixedPoint, kCount>& outline, Fixed top, Fixed bottom) {
    FillTrapezoid piece = {top, bottom};
    for (size_t i = 0; i < kCount; ++i) {
        const FixedPoint from = outline[i];
        const FixedPoint to = outline[(i + 1) % kCount];
        if (from.y <= top && to.y >= bottom) piece.left = edgeBetween(from, to, top, bottom);
        if (to.y <= top && from.y >= bottom) piece.right = edgeBetween(to, from, top, bottom);
    }
    if (int64_t(piece.left.top) + piece.left.bottom > int64_t(piece.right.top) + piece.right.bottom)
        std::swap(piece.left, piece.right);
    return piece;
}

template <size_t kCount>
void emitInPieces(const std::array<FixedPoint, kCount>& outline) {
    std::array<Fixed, kCount> levels;
    std::ranges::transform(outline, levels.begin(), &FixedPoint::y);
    std::ranges::sort(levels);
    for (size_t i = 1; i < kCount; ++i) {
        if (!isThin(levels[i - 1], levels[i])) ge_ClipToPaintClip(pieceBetween(outline, levels[i - 1], levels[i]));
    }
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

}  // namespace

void vector_EmitParallelogram(FixedPoint corner, FixedPoint firstEdge, FixedPoint secondEdge) {
    for (FixedPoint* edge : {&firstEdge, &secondEdge}) {
        if (edge->y >= 0) continue;
        corner = corner + *edge;
        *edge = -*edge;
    }
    if (firstEdge.y > secondEdge.y) std::swap(firstEdge, secondEdge);
    if (playersClip()) {
        ge_EmitParallelogram(corner, firstEdge, secondEdge);
        return;
    }
    // The colour player includes the right end of these pieces, which is all the widening that their sampling at
    // pixel centres needs.
    writer.strokeTrapMode = true;
    emitInPieces(std::array{corner, corner + firstEdge, corner + firstEdge + secondEdge, corner + secondEdge});
    writer.strokeTrapMode = false;
}

void vector_EmitTriangle(FixedPoint a, FixedPoint b, FixedPoint c) {
    if (b.y < a.y) std::swap(a, b);
    if (c.y < a.y) std::swap(a, c);
    if (playersClip()) {
        ge_EmitTriangle(a, b, c);
    } else {
        emitInPieces(std::array{a, b, c});
    }
}

void vector_EmitQuadrilateral(FixedPoint a, FixedPoint b, FixedPoint c, FixedPoint d) {
    std::array outline = {a, b, c, d};
    if (!playersClip()) return emitInPieces(outline);
    std::rotate(outline.begin(), std::ranges::min_element(outline, {}, &FixedPoint::y), outline.end());
    ge_EmitTriangle(outline[0], outline[1], outline[2]);
    ge_EmitTriangle(outline[0], outline[2], outline[3]);
}

void vector_EmitAxisRect(FixedPoint a, FixedPoint b) {
    const FixedBox box = boxOfCorners(a, b);
    switch (paintClip.paintClipMode) {
        case PaintClipMode::insideRectangle: emitRectInBounds(box); break;
        case PaintClipMode::outsideRectangle: ge_ClipRegionFill(trapezoidOfBox(box)); break;
        case PaintClipMode::region: ge_ClipRegionRect(box); break;
    }
}

void vector_EmitThinLine(FixedPoint from, FixedPoint to) {
    const bool level = sameCell(from.y, to.y);
    if (level ? to.x < from.x : to.y < from.y) std::swap(from, to);
    if (level) to.y = from.y;
    ge_ClipSegmentToPaintClip({from, to, sideBetween(from.x, to.x, fixSub(to.y, from.y)).slope});
}

}  // namespace vesk
