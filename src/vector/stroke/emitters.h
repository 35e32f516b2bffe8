// The shapes that a stroke is made of, on their way through the paint clip. A want of memory shows in memFailed.
#pragma once

#include "base/geometry.h"

namespace vesk {

void vector_EmitParallelogram(FixedPoint corner, FixedPoint firstEdge, FixedPoint secondEdge);
void vector_EmitTriangle(FixedPoint a, FixedPoint b, FixedPoint c);
// A convex one, with its vertices in order.
void vector_EmitQuadrilateral(FixedPoint a, FixedPoint b, FixedPoint c, FixedPoint d);
// Between two opposite corners.
void vector_EmitAxisRect(FixedPoint a, FixedPoint b);
void vector_EmitThinLine(FixedPoint from, FixedPoint to);

}  // namespace vesk
