// The path part of the graphics state: the current path and the clip.
#pragma once

#include "vector/clip/clip_region.h"
#include "vector/path/path.h"
#include "vector/state/graphics_state.h"

namespace vesk {

struct ClipFlags {
    FillRule rule = FillRule::nonZero;
    bool exterior = false;  // paint outside the clip path
};

struct PathBlock {
    Path currentPath;  // its last point is the current point
    Path clipPath;     // an empty one clips everything away
    ClipFlags clipFlags;
    Shared<ClipRegion> clipRegion;  // built from clipPath when a paint first needs it
};

inline PathBlock pathBlock;

}  // namespace vesk
