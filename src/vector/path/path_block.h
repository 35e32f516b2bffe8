// The path part of the graphics state: the current path and the clip.
#pragma once

#include "vector/clip/clip_region.h"
#include "vector/path/path.h"
#include "vector/state/graphics_state.h"

namespace vesk {

struct ClipFlags {
    FillRule rule = FillRule::nonZero;
    bool exterior = false;  // paint outside the clip path
    bool operator==(const ClipFlags&) const = default;
};

struct PathBlock {
    Path currentPath;  // its last point is the current point
    Path clipPath;     // an empty one clips everything away
    ClipFlags clipFlags;
    Shared<ClipRegion> clipRegion;  // built from clipPath when a paint first needs it
};

inline PathBlock pathBlock;

// Appends the outline of a box in user space, from its left top corner down its left side, each corner turned with
// the page. False when memory ran out.
bool vector_AddUserBox(Path& path, const FloatBox& box);
// The same, and marks the path when that is all it holds.
bool vector_AddUserRectangle(Path& path, const FloatBox& box);

}  // namespace vesk
