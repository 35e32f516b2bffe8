// Brings paths that reach far off the page into a range in which 16.16 arithmetic holds.
#pragma once

#include <array>

#include "vector/path/path.h"

namespace vesk {

bool vector_ExceedsRange(const Path& path);

// How a dashed pen measures its pattern: `toDashUnits` maps a device vector in pixels (x, y) to one whose length is
// in the pattern's units, (x a + y c, x b + y d); the pattern comes back to the same phase after each `cycle`.
struct DashRuler {
    std::array<double, 4> toDashUnits;
    double cycle;
};

// What lies outside is moved onto the boundary, far from the page. A fill or clip keeps every point of the boundary's
// runs, so that every point inside keeps its winding number under either rule, and every subpath is closed. A stroke
// starts where its subpath first leaves the boundary, draws no closing edge that the path does not have, and, with a
// ruler, runs to and fro along the boundary so that its dashes keep the phase that the lengths outside give them.
// Returns false when memory ran out.
bool vector_LimitPathRange(Path& path);
bool vector_LimitStrokeRange(Path& path, const DashRuler* ruler);

}  // namespace vesk
