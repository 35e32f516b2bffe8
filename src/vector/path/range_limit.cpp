#include "vector/path/range_limit.h"

#include "base/page.h"
#include "vector/path/flatten.h"

namespace vesk {
namespace {

using Position = Point<double>;

constexpr double kRange = 13170;
constexpr double kOutsideFlatness = 1;

// A banner longer than the range moves it along; its extent stays below 32768 pixels.
Box<double> range() {
    const double right = std::max(kRange, page.pageClipBox.right + 1000.0);
    const double bottom = std::max(kRange, page.pageClipBox.bottom + 1000.0);
    return {std::max(-kRange, right - 32700), std::max(-kRange, bottom - 32700), right, bottom};
}

Position positionOf(const PathPoint& point) { return {point.at.x, point.at.y}; }

// Writes the limited path, one point of the original at a time.
struct Limiter {
    Box<double> box = range();
    Path out;
    Position start{}, current{};
    bool entered = false;  // the subpath has left the boundary
    bool ok = true;

    Position clamped(Position p) const {
        return {std::clamp(p.x, box.left, box.right), std::clamp(p.y, box.top, box.bottom)};
    }
    bool holds(Position p) const { return clamped(p) == p; }

    void put(Position p, PointKind kind) { ok = ok && vector_PathAddPoint(out, {float(p.x), float(p.y)}, kind); }

    // While a subpath only runs along one side, its start moves along: a dash pattern begins where the line enters.
    void putLine(Position p) {
        if (!ok) return;
        const FloatPoint last = out.last().at;
        const bool alongSide = (last.x == p.x && (p.x == box.left || p.x == box.right)) ||
                               (last.y == p.y && (p.y == box.top || p.y == box.bottom));
        if (alongSide && positionOf(out.last()) == p) return;
        entered = entered || !alongSide;
        put(p, entered ? PointKind::lineTo : PointKind::moveTo);
    }

    void moveTo(Position p) {
        start = current = p;
        entered = false;
        put(clamped(p), PointKind::moveTo);
    }

    // Between the places where it crosses one of the four limits, a line's clamped image is straight.
    void lineTo(Position to) {
        struct Crossing {
            double t;
            Position at;
        };
        const Position from = std::exchange(current, to);
        const Position delta = {to.x - from.x, to.y - from.y};
        std::array<Crossing, 4> crossings;
        crossings.fill({2, to});
        auto* next = crossings.begin();
        for (const double x : {box.left, box.right}) {
            if ((from.x < x) == (to.x < x)) continue;
            const double t = (x - from.x) / delta.x;
            *next++ = {t, {x, from.y + t * delta.y}};
        }
        for (const double y : {box.top, box.bottom}) {
            if ((from.y < y) == (to.y < y)) continue;
            const double t = (y - from.y) / delta.y;
            *next++ = {t, {from.x + t * delta.x, y}};
        }
        std::ranges::sort(crossings, {}, &Crossing::t);
        for (const auto* crossing = crossings.begin(); crossing != next; ++crossing) putLine(clamped(crossing->at));
        putLine(clamped(to));
    }

    bool missesRange(const Cubic<double>& curve) const {
        return isEmpty(
            intersection(enclosing(boxOfCorners(curve[0], curve[1]), boxOfCorners(curve[2], curve[3])), box));
    }

    void curveTo(const Cubic<double>& curve, PointKind kind) {
        if (std::ranges::all_of(curve, [&](Position p) { return holds(p); })) {
            for (size_t i = 1; i < curve.size(); ++i) put(curve[i], kind);
            current = curve[3];
            entered = true;
            return;
        }
        subdivideCurve(
            curve, [&](const Cubic<double>& piece) { return missesRange(piece) || isFlat(piece, kOutsideFlatness); },
            [&](Position end) { lineTo(end); });
    }

    void close() {
        if (!holds(current) || !holds(start)) lineTo(start);
        current = start;
        if (ok && entered) put(positionOf(out.points()[out.subpathStart]), PointKind::close);
    }

    // The fill closes an open subpath with a straight edge, so it must end where that edge is a true one.
    void finish(bool closeSubpath) {
        if (!entered || current == start) return;
        if (closeSubpath) return close();
        if (holds(current)) return;
        const size_t before = out.size();
        lineTo(start);
        if (ok && holds(start) && out.size() > before) out.chunk->truncate(out.size() - 1);
    }
};

}  // namespace

bool vector_ExceedsRange(const Path& path) {
    return !contains(range(), {path.box.left, path.box.top, path.box.right, path.box.bottom});
}

bool vector_LimitPathRange(Path& path, bool closeSubpaths) {
    Limiter limiter;
    const std::span<const PathPoint> points = path.points();
    for (size_t i = 0; i < points.size(); i += isCurve(points[i].kind) ? 3 : 1) {
        const Position at = positionOf(points[i]);
        switch (points[i].kind) {
            case PointKind::moveTo:
                limiter.finish(closeSubpaths);
                limiter.moveTo(at);
                break;
            case PointKind::lineTo: limiter.lineTo(at); break;
            case PointKind::close: limiter.close(); break;
            default:
                limiter.curveTo({limiter.current, at, positionOf(points[i + 1]), positionOf(points[i + 2])},
                                points[i].kind);
        }
    }
    limiter.finish(closeSubpaths);
    path = std::move(limiter.out);
    return limiter.ok;
}

}  // namespace vesk
