// The shapes whose pixels in a plane differ from those in the colour raster. The walkers are called like the shared
// ones.
#pragma once

#include "render/shape_walkers.h"

namespace vesk {

// Each row covers the columns that the line crosses on its way to the next row. `from` is the upper end.
template <class Paint>
void band_WalkPlaneLine(PixelPoint from, PixelPoint to, const PixelBox& limits, Paint&& paint) {
    const Edge line = edgeBetween(from, to);
    const PixelBox ends = boxOfCorners(from, to);
    const auto column = [&](int y) { return std::clamp(wholePart(line.at(y)), ends.left, ends.right); };
    for (int y = std::max(from.y, limits.top); y <= std::min(to.y, limits.bottom); ++y) {
        const int here = column(y);
        const int next = from.y == to.y ? to.x : column(y + 1);
        paint(y, std::min(here, next), std::max(here, next));
    }
}

// The edges are truncated, and here it is the part of a stroke that excludes its right end.
template <class Paint>
void band_WalkPlaneTrapezoid(DlTrapezoid trapezoid, const PixelBox& limits, Paint&& paint) {
    trapezoid.bottomRow = std::max(trapezoid.bottomRow, trapezoid.topRow);
    band_WalkTrapezoidEdges(trapezoid, limits, [&](int y, int64_t left, int64_t right) {
        paint(y, wholePart(left), wholePart(right) - trapezoid.strokeMark);
    });
}

// A strip that is clipped is walked by its outline like any other parallelogram.
template <class Paint>
void band_WalkPlaneParallelogram(Parallelogram shape, bool clipped, const PixelBox& limits, Paint&& paint) {
    if (!clipped) return band_WalkParallelogram(shape, limits, paint);
    // A level edge has no step to tell its side by; the outline takes it for the right one.
    if (shape.first.y == 0 && shape.first.x < 0) shape = {shape.corner + shape.first, -shape.first, shape.second};
    band_WalkOutline(shape, limits, paint);
}

// Inside a pattern group there are no strips, and a parallelogram with a level first edge has no final row.
template <class Paint>
void band_WalkGroupParallelogram(const Parallelogram& shape, const PixelBox& limits, Paint&& paint) {
    if (shape.first.y != 0) return band_WalkOutline(shape, limits, paint);
    const Fixed step = ge_FixDiv(shape.second.x, shape.second.y);
    const Edge side = ParallelogramSide::edgeFrom({shape.corner.x, shape.corner.y}, step);
    for (int y = std::max(shape.topRow(), limits.top); y <= std::min(shape.bottomRow() - 1, limits.bottom); ++y) {
        const int64_t x = side.at(step > 0 ? y + 1 : y);
        paint(y, wholePart(x + std::min(shape.first.x, 0)), wholePart(x + std::max(shape.first.x, 0)));
    }
}

}  // namespace vesk
