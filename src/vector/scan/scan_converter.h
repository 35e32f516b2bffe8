// The scan converter: from the edges of a path to the trapezoids inside it.
#pragma once

#include "vector/path/path.h"
#include "vector/scan/trapezoid.h"
#include "vector/state/graphics_state.h"

namespace vesk {

struct ScanEdge {
    Fixed y0, y1;        // y0 < y1
    TrapezoidSide side;  // x at y0 and at y1
    int direction;       // +1 where the path runs down
};

struct EdgeTable {
    Array<ScanEdge> edges;
    bool edgeFailed = false;  // memory ran out
};

void ge_AddEdge(EdgeTable& table, FixedPoint from, FixedPoint to);
// The path must lie within the range of vector_LimitPathRange.
void ge_PathToEdges(EdgeTable& table, const Path& path);

// The edges of a path, brought within the range first; false when that ran out of memory.
bool ge_EdgesOfPath(EdgeTable& table, Path path);
// The box of all edges; empty when there are none.
FixedBox ge_EdgeExtent(const EdgeTable& table);

// Both return false when memory ran out or the output refused. An exterior fill reaches the ends of the 16.16 range.
bool ge_ScanConvert(EdgeTable& table, FillRule rule, bool exteriorFill, TrapezoidOut out);
bool ge_FillPath(Path path, FillRule rule, bool exteriorFill, TrapezoidOut out);

EdgeTable ge_NewEdgeTable();
void ge_FreeEdgeTable(EdgeTable& table);

// Two sides on their way down a trapezoid.
struct EdgePair {
    Fixed left, right, leftSlope, rightSlope;
};

constexpr EdgePair ge_InitEdgePair(const FillTrapezoid& trapezoid) {
    return {trapezoid.left.top, trapezoid.right.top, trapezoid.left.slope, trapezoid.right.slope};
}

constexpr void ge_EdgeStepY(EdgePair& pair, Fixed step) {
    pair.left = fixAdd(pair.left, ge_FixMul(step, pair.leftSlope));
    pair.right = fixAdd(pair.right, ge_FixMul(step, pair.rightSlope));
}

}  // namespace vesk
