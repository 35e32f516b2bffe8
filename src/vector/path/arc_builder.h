// Ellipses and their arcs as Bezier segments.
//
// A frame point is relative to the centre with y pointing up, so (X, Y) is the user point (cx + X, cy - Y). Arcs are
// always built counterclockwise in that frame.
#pragma once

#include <array>
#include <span>

#include "base/geometry.h"

namespace vesk {

struct CurveBuffer {
    FloatPoint centre;
    FloatPoint radius;                    // both parts positive
    std::array<FloatPoint, 28> points{};  // in device space: the start, then three for each of up to nine segments
    size_t count = 0;

    std::span<FloatPoint> span() { return {points.data(), count}; }
};

// The frame point where the ray from the centre through a user point meets the ellipse.
FloatPoint vector_EllipsePoint(const CurveBuffer& curve, FloatPoint user);

// A run of whole quarters; quarter 0 starts at the right end of the x axis.
void vector_EllipseQuarters(CurveBuffer& curve, int first, int count);
void vector_EllipseToBeziers(CurveBuffer& curve, bool fromLeft);
// A full turn.
void vector_ArcFromPoint(CurveBuffer& curve, FloatPoint start);
void vector_ArcBetweenPoints(CurveBuffer& curve, FloatPoint start, FloatPoint end);

}  // namespace vesk
