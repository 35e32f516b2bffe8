// Paths in device space. A copy shares its points until either side appends.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "base/geometry.h"
#include "base/owners.h"

namespace vesk {

// Curve points come in threes. The stroker tells a Bezier from the stream from a piece of an ellipse.
enum class PointKind : int32_t { moveTo, lineTo, bezier, close, arc };

struct PathPoint {
    PointKind kind;
    FloatPoint at;
};

using PathChunk = Array<PathPoint>;

struct Path {
    Shared<PathChunk> chunk;
    FloatBox box{};                // of every point, control points included
    size_t subpathStart = 0;       // the index of the last move-to
    bool isRectangle = false;      // one axis-aligned rectangle, and nothing else
    bool isTrapezoidList = false;  // five points per trapezoid, as SetClipIntersect leaves them

    std::span<const PathPoint> points() const { return chunk ? chunk->span() : std::span<PathPoint>(); }
    size_t size() const { return points().size(); }
    bool empty() const { return size() == 0; }
    const PathPoint& last() const { return chunk->back(); }
};

// These return false when memory has run out. A move-to replaces a move-to that directly precedes it.
bool vector_PathAddPoint(Path& path, FloatPoint at, PointKind kind);
bool vector_PathAddPoints(Path& path, std::initializer_list<PathPoint> points);
bool vector_PathAddQuadrilateral(Path& path, FloatPoint a, FloatPoint b, FloatPoint c, FloatPoint d);
bool vector_UnsharePath(Path& path);
// Gives back the room that a path which will not grow again holds in reserve.
void vector_CompactPath(Path& path);
// Lets go of the points and leaves the path empty.
void vector_FreeChunks(Path& path);

// Marks the path, and returns true, when it is an axis-aligned rectangle to within half a pixel.
bool vector_IsRectanglePath(Path& path);

struct PointRange {
    size_t count;
    const PathChunk* chunk;
    const PathPoint* last;
};

inline PointRange vector_InitPointRange(const PathChunk& chunk, size_t count) {
    return {count, &chunk, count ? &chunk[count - 1] : nullptr};
}

}  // namespace vesk
