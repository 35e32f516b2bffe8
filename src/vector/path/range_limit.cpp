#include "vector/path/range_limit.h"

#include "base/page.h"
#include "vector/path/flatten.h"

namespace vesk {
namespace {

using Position = Point<double>;

constexpr double kRange = 13170;
constexpr double kOutsideFlatness = 1;
// Of a curve's extent: how flat its pieces outside the range must be for a dashed pen to measure them, where that is
// more than a pixel. A curve of any size then takes about a thousand pieces at most; one that a page could come near
// takes as many as before.
constexpr double kFarFlatnessShare = 1.0 / (1 << 20);
constexpr double kShortestRun = 1.0 / 256;  // pixels; the stroker passes over anything shorter
constexpr double kMostTurns = 4096;         // of a walk beside the range that pays for dashes outside it

// A banner longer than the range moves it along; its extent stays below 32768 pixels.
Box<double> range() {
    const double right = std::max(kRange, page.pageClipBox.right + 1000.0);
    const double bottom = std::max(kRange, page.pageClipBox.bottom + 1000.0);
    return {std::max(-kRange, right - 32700), std::max(-kRange, bottom - 32700), right, bottom};
}

Position positionOf(const PathPoint& point) { return {point.at.x, point.at.y}; }

FloatPoint stored(Position p) { return {float(p.x), float(p.y)}; }

// Writes the limited path, one point of the original at a time.
struct Limiter {
    bool forStroke = false;
    const DashRuler* ruler = nullptr;  // only for a dashed stroke
    Box<double> box = range();
    Path out;
    Position start{}, current{};
    bool entered = false;  // the subpath has been written from its start (a fill) or from where it left the boundary
    double unpaid = 0;     // the pattern's length outside that the written subpath does not have yet
    bool ok = true;

    Position clamped(Position p) const {
        return {std::clamp(p.x, box.left, box.right), std::clamp(p.y, box.top, box.bottom)};
    }
    bool holds(Position p) const { return clamped(p) == p; }
    bool onOneSide(Position a, Position b) const {
        return (a.x == b.x && (a.x == box.left || a.x == box.right)) ||
               (a.y == b.y && (a.y == box.top || a.y == box.bottom));
    }

    void put(Position p, PointKind kind) { ok = ok && vector_PathAddPoint(out, stored(p), kind); }

    double measure(Position from, Position to) const {
        const std::array<double, 4>& m = ruler->toDashUnits;
        const double dx = to.x - from.x, dy = to.y - from.y;
        return std::hypot(dx * m[0] + dy * m[2], dx * m[1] + dy * m[3]);
    }

    void enter(Position at) {
        entered = true;
        put(at, PointKind::moveTo);
    }

    // To and fro along the side on which `at` lies, until the pen's phase has caught up with the path's.
    void payDashes(Position at) {
        const double owed = std::fmod(std::fmod(unpaid, ruler->cycle) + ruler->cycle, ruler->cycle);
        unpaid = 0;
        const bool vertical = at.x == box.left || at.x == box.right;
        if (!vertical && at.y != box.top && at.y != box.bottom) return;
        const Position unit = vertical ? Position{0, 1} : Position{1, 0};
        const double perPixel = measure({0, 0}, unit);
        const double before = vertical ? at.y - box.top : at.x - box.left;
        const double after = vertical ? box.bottom - at.y : box.right - at.x;
        const double reach = owed / perPixel / 2;  // each way
        if (!(reach >= kShortestRun)) return;
        // Where a pixel is worth next to nothing of the pattern, or nothing at all once the pen has measured it, the
        // walk would take more turns than a path can hold or a count can reach. The owed length is left unpaid then,
        // and the pattern comes back in another phase.
        const double turnsNeeded = std::ceil(reach / std::max(before, after));
        if (!(turnsNeeded <= kMostTurns)) return;
        const auto turns = int(turnsNeeded);
        const double leg = after >= before ? reach / turns : -reach / turns;
        for (int i = 0; i < turns; ++i) {
            put({at.x + unit.x * leg, at.y + unit.y * leg}, PointKind::lineTo);
            put(at, PointKind::lineTo);
        }
    }

    // A stretch of a line between crossings of the box's lines: its image on the box is straight, and it either lies
    // inside or on a side.
    void piece(Position from, Position to) {
        if (!ok) return;
        const Position a = clamped(from), b = clamped(to);
        if (onOneSide(a, b)) {
            if (ruler) unpaid += measure(from, to);
            if (!entered || out.last().at == stored(b)) return;
            if (ruler) unpaid -= measure(a, b);
            return put(b, PointKind::lineTo);
        }
        if (!entered) enter(a);
        if (ruler && unpaid != 0) payDashes(a);
        put(b, PointKind::lineTo);
    }

    void moveTo(Position p) {
        start = current = p;
        entered = false;
        unpaid = 0;
        if (!forStroke || holds(p)) enter(clamped(p));
    }

    void lineTo(Position to) {
        struct Crossing {
            double t;
            Position at;
        };
        Position from = std::exchange(current, to);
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
        for (const auto* crossing = crossings.begin(); crossing != next; ++crossing) {
            piece(from, crossing->at);
            from = crossing->at;
        }
        piece(from, to);
    }

    bool missesRange(const Cubic<double>& curve) const {
        return isEmpty(
            intersection(enclosing(boxOfCorners(curve[0], curve[1]), boxOfCorners(curve[2], curve[3])), box));
    }

    // A piece outside the range is a straight line to a fill; a dashed pen needs its length.
    void curveTo(const Cubic<double>& curve, PointKind kind) {
        if (std::ranges::all_of(curve, [&](Position p) { return holds(p); })) {
            if (!entered) enter(curve[0]);
            if (ruler && unpaid != 0) payDashes(curve[0]);
            for (size_t i = 1; i < curve.size(); ++i) put(curve[i], kind);
            current = curve[3];
            return;
        }
        const Box<double> extent = enclosing(boxOfCorners(curve[0], curve[1]), boxOfCorners(curve[2], curve[3]));
        const double farFlatness = std::max(
            kOutsideFlatness, std::max(extent.right - extent.left, extent.bottom - extent.top) * kFarFlatnessShare);
        subdivideCurve(
            curve,
            [&](const Cubic<double>& piece) {
                if (!missesRange(piece)) return isFlat(piece, kOutsideFlatness);
                return !ruler || isFlat(piece, farFlatness);
            },
            [&](Position end) { lineTo(end); });
    }

    // A stroke whose start lies beyond the box is left open there: the edge that would close it is not the path's.
    void close() {
        if (!holds(current) || !holds(start)) lineTo(start);
        current = start;
        if (ok && entered && !(forStroke && !holds(start)))
            put(positionOf(out.points()[out.subpathStart]), PointKind::close);
    }

    // The fill closes an open subpath with a straight edge, so it must end where that edge is a true one.
    void finish() {
        if (!forStroke && current != start) close();
    }

    bool limit(Path& path) {
        const std::span<const PathPoint> points = path.points();
        for (size_t i = 0; i < points.size(); i += isCurve(points[i].kind) ? 3 : 1) {
            const Position at = positionOf(points[i]);
            switch (points[i].kind) {
                case PointKind::moveTo:
                    finish();
                    moveTo(at);
                    break;
                case PointKind::lineTo: lineTo(at); break;
                case PointKind::close: close(); break;
                default: curveTo({current, at, positionOf(points[i + 1]), positionOf(points[i + 2])}, points[i].kind);
            }
        }
        finish();
        path = std::move(out);
        return ok;
    }
};

}  // namespace

bool vector_ExceedsRange(const Path& path) {
    return !contains(range(), {path.box.left, path.box.top, path.box.right, path.box.bottom});
}

bool vector_LimitPathRange(Path& path) { return Limiter{}.limit(path); }

bool vector_LimitStrokeRange(Path& path, const DashRuler* ruler) {
    return Limiter{.forStroke = true, .ruler = ruler}.limit(path);
}

}  // namespace vesk
