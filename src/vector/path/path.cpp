/*
 * Grows, trims and classifies paths whose copies share one chunk of points. Appends go through
 * vector_PathAddPoint, which has vector_UnsharePath settle whether the chunk can be written in
 * place or must be copied first. A path's count, not the size of its chunk, says which points are
 * its own, so the two may differ while a chunk is shared. When memory runs out, the path keeps a
 * count that its chunk can back.
 */
#include "vector/path/path.h"

namespace vesk {
namespace {

// A singular or overflowing CTM must not put anything into a path that later arithmetic cannot take.
float finite(float coordinate) { return std::isnan(coordinate) ? 0 : std::clamp(coordinate, -1e30f, 1e30f); }

bool copyPoints(Path& path, size_t room) {
    Shared<PathChunk> copy = Shared<PathChunk>::make();
    if (!copy || !copy->reserve(room)) return false;
    for (const PathPoint& point : path.points()) (void)copy->push(point);
    // The chunk is replaced only once the copy is complete, so a failed reservation leaves the
    // path as it was.
    path.chunk = std::move(copy);
    return true;
}

// Points beyond the count were appended by a copy that is gone, or that no longer holds the chunk.
void dropOthersPoints(Path& path) {
    if (path.chunk && !path.chunk.isShared() && path.chunk->size() > path.count)
        vector_KeepPoints(*path.chunk, path.count);
}

bool withinHalfPixel(float a, float b) {
    return std::fabs(std::trunc(double(a) * kFixedOne) - std::trunc(double(b) * kFixedOne)) <= kFixedHalf;
}

}  // namespace

bool vector_UnsharePath(Path& path) {
    dropOthersPoints(path);
    // Where no copy has appended, what this one appends lies beyond what the others read.
    return !path.chunk.isShared() || path.chunk->size() == path.count || copyPoints(path, path.count + 8);
}

void vector_KeepPoints(PathChunk& chunk, size_t count) {
    chunk.truncate(count);
    chunk.shrinkIfLoose();
}

void vector_CompactPath(Path& path) {
    dropOthersPoints(path);
    if (path.chunk && !path.chunk.isShared() && path.chunk->capacity() > path.size() + 256)
        copyPoints(path, path.size());
}

void vector_FreeChunks(Path& path) { path = {}; }

bool vector_PathAddPoint(Path& path, FloatPoint at, PointKind kind) {
    if (!path.chunk) path = {.chunk = Shared<PathChunk>::make()};
    if (!path.chunk) return false;
    const size_t kept = path.count;
    // Only the count steps back here. vector_UnsharePath then cuts the old move-to from a chunk
    // held alone, or copies a shared one, so that other paths still see theirs.
    if (kind == PointKind::moveTo && kept > 0 && path.last().kind == PointKind::moveTo) --path.count;
    at = {finite(at.x), finite(at.y)};
    if (!vector_UnsharePath(path) || !path.chunk->push({kind, at})) {
        // The old move-to may be cut off already: with 5 points kept and 4 left in the chunk, the
        // count becomes 4. If the copy failed instead, the chunk still has all 5 and the count
        // returns to 5.
        path.count = std::min(kept, path.chunk->size());
        return false;
    }
    ++path.count;

    const FloatBox spot = {at.x, at.y, at.x, at.y};
    path.box = path.count == 1 ? spot : enclosing(path.box, spot);
    if (kind == PointKind::moveTo) path.subpathStart = path.count - 1;
    path.isRectangle = path.isTrapezoidList = false;
    return true;
}

bool vector_PathAddPoints(Path& path, std::initializer_list<PathPoint> points) {
    return std::ranges::all_of(points,
                               [&](const PathPoint& point) { return vector_PathAddPoint(path, point.at, point.kind); });
}

bool vector_PathAddQuadrilateral(Path& path, FloatPoint a, FloatPoint b, FloatPoint c, FloatPoint d) {
    using enum PointKind;
    return vector_PathAddPoints(path, {{moveTo, a}, {lineTo, b}, {lineTo, c}, {lineTo, d}, {close, a}});
}

bool vector_IsRectanglePath(Path& path) {
    using enum PointKind;
    static constexpr PointKind kinds[] = {moveTo, lineTo, lineTo, lineTo, close};
    const std::span<const PathPoint> points = path.points();
    if (path.isRectangle || !std::ranges::equal(points, kinds, {}, &PathPoint::kind)) return path.isRectangle;

    // `beside` shares its row with the first corner, `below` its column.
    const auto squareWith = [&](FloatPoint beside, FloatPoint below) {
        return withinHalfPixel(points[0].at.y, beside.y) && withinHalfPixel(points[0].at.x, below.x) &&
               withinHalfPixel(points[2].at.x, beside.x) && withinHalfPixel(points[2].at.y, below.y);
    };
    // Points 1 and 3 swap roles with the direction of tracing. For (0,0), (0,10), (20,10), (20,0)
    // the second call matches: point 3 shares row 0 and point 1 shares column 0.
    path.isRectangle = squareWith(points[1].at, points[3].at) || squareWith(points[3].at, points[1].at);
    return path.isRectangle;
}

}  // namespace vesk
