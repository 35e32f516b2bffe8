// Draws the outline of a path with the pen that vector_SetupStroke has prepared. A want of memory shows in memFailed.
#pragma once

#include "vector/path/path.h"
#include "vector/scan/scan_converter.h"

namespace vesk {

// With `fillEdges`, the same walk also adds the path's edges to that table.
void vector_StrokePath(const Path& path, EdgeTable* fillEdges = nullptr);
// For a solid pen.
void vector_StrokeRect(const FixedBox& box);

}  // namespace vesk
