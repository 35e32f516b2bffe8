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

// The path's points are the first `count` of its chunk. Copies share the chunk, and one of them may append to it in
// place, since the others read only as far as their own count.
struct Path {
    Shared<PathChunk> chunk;
    size_t count = 0;
    FloatBox box{};                // of every point, control points included
    size_t subpathStart = 0;       // the index of the last move-to
    bool isRectangle = false;      // one axis-aligned rectangle, and nothing else
    bool isTrapezoidList = false;  // five points per trapezoid, as SetClipIntersect leaves them
    bool boxIsWidened = false;     // the box reaches beyond the points, into the page's margins

    std::span<const PathPoint> points() const {
        return chunk ? chunk->span().first(count) : std::span<const PathPoint>();
    }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const PathPoint& last() const { return (*chunk)[count - 1]; }
    bool hasSamePoints(const Path& other) const { return chunk == other.chunk && count == other.count; }
};

// These return false when memory has run out. A move-to replaces a move-to that directly precedes it.
bool vector_PathAddPoint(Path& path, FloatPoint at, PointKind kind);
bool vector_PathAddPoints(Path& path, std::initializer_list<PathPoint> points);
bool vector_PathAddQuadrilateral(Path& path, FloatPoint a, FloatPoint b, FloatPoint c, FloatPoint d);
// Makes room to append to the path without changing the points of any copy.
bool vector_UnsharePath(Path& path);
// Lets go of the chunk's points from `count` on, and of their room. Only for a caller that knows that no holder of the
// chunk reads them.
void vector_KeepPoints(PathChunk& chunk, size_t count);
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
