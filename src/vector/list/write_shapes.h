// Vector shapes into the display lists. Every function returns false when memory has run out.
#pragma once

#include "vector/scan/trapezoid.h"

namespace vesk {

// These three have been clipped by the caller.
bool ge_FillRect(const FixedBox& box);
bool ge_FillLine(FixedPoint upper, FixedPoint lower);
bool ge_FillTrapezoidList(const FillTrapezoid& trapezoid);

// These two start at their top vertex, and carry a clip reference where they leave the paint clip's bounds.
bool ge_FillParallelogram(FixedPoint corner, FixedPoint shortEdge, FixedPoint longEdge);
bool ge_FillTriangle(FixedPoint top, FixedPoint second, FixedPoint third);

}  // namespace vesk
