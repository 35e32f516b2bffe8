// Brings paths that reach far off the page into a range in which 16.16 arithmetic holds.
#pragma once

#include "vector/path/path.h"

namespace vesk {

bool vector_ExceedsRange(const Path& path);

// What lies outside is moved onto the boundary, far from the page, so that every point inside keeps its winding number.
// For a fill alone, `closeSubpaths` limits the closing edges too. Returns false when memory ran out.
bool vector_LimitPathRange(Path& path, bool closeSubpaths);

}  // namespace vesk
