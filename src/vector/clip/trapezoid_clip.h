// Cuts trapezoids and one-pixel lines against boxes, the paint clip and the clip region. The pieces go to fillOutputs;
// every function returns false as soon as an output does.
#pragma once

#include "vector/scan/trapezoid.h"

namespace vesk {

// Up to three pieces, from the top down.
bool ge_ClipTrapezoid(const FillTrapezoid& trapezoid, FixedBox box);
bool ge_IntersectTrapezoids(const FillTrapezoid& first, const FillTrapezoid& second);

// At most one piece.
bool ge_ClipTrapezoidBox(const FillSegment& segment, const FixedBox& box);
bool ge_ClipBoxByTrapezoid(const FillSegment& segment, const FillTrapezoid& trapezoid);

// A trapezoid, a segment and a box against the region.
bool ge_ClipRegionSpan(const FillTrapezoid& trapezoid);
bool ge_ClipRegionBox(const FillSegment& segment);
bool ge_ClipRegionRect(const FixedBox& box);
// A trapezoid against either kind of rectangular paint clip.
bool ge_ClipRegionFill(const FillTrapezoid& trapezoid);

// True when the clip in force hides none of the pixels that the players may paint for a shape within the extent, which
// are those of its corners and, for a strip, one column more on either side; such a shape may be written whole. They
// must lie within the paint clip's bounds and within rows of the region that each hold one box around them, or clear
// of the rectangle that an exterior clip leaves out.
bool ge_ClipHidesNothingOf(const FixedBox& extent);

// Whichever of the above suits the mode of the paint clip.
bool ge_ClipToPaintClip(const FillTrapezoid& trapezoid);
// The way through the paint clip for the pieces of a fill whose edges lie within `extent`. Where the clip holds all of
// it, the pieces mostly skip the cut, and go out as ge_ClipToPaintClip would send them.
TrapezoidOut ge_PaintClipFor(const FixedBox& extent);
bool ge_ClipSegmentToPaintClip(const FillSegment& segment);

}  // namespace vesk
