#include "vector/stroke/stroker.h"

#include <numbers>
#include <optional>

#include "vector/clip/paint_clip.h"
#include "vector/stroke/emitters.h"
#include "vector/stroke/pen.h"
#include "vector/stroke/stamp_cache.h"

namespace vesk {
namespace {

constexpr double kClipAllowance = 4;  // pixels by which the clip's own rounding may take a shape in
constexpr Fixed kAxisTolerance = 64;
constexpr Fixed kAngleTolerance = 5;
constexpr Fixed kTurnsBack = 102944;        // a right angle
constexpr Fixed kRightAngleMiter = 102942;  // every miter limit from 2 up gives an angle of at most this
constexpr Fixed kSharpOnFineCurve = 0x6487;
constexpr Fixed kLongestMiter = 0x10000000;           // in units of the heading, as far as the 16.16 steps reach
constexpr double kFarthestTip = 30000.0 * kFixedOne;  // a tip beyond them is drawn while it lies within this

// A pen this narrow leaves out its bevels.
LineJoin penJoin() {
    return graphicsState.lineJoin == LineJoin::bevel && pen.narrowForBevels ? LineJoin::none : graphicsState.lineJoin;
}

// A round join puts the pen's whole disc on the joint. Where the stroke ends in a butt or triangle cap less than the
// pen's half width after a joint, or began as close before it, the disc would reach past the end and round it off;
// there the disc keeps only the join's own wedge. For such a pen with dashes each subpath is walked twice: the first
// walk draws nothing and notes where its stretches end, so that the second knows the ends ahead of each joint.
struct EndsAhead {
    Array<FixedPoint> ends;  // of the stretches, in the order of the walk
    bool startIsEnd = false;
    bool closesJoined = false;  // the last stretch goes on through the start into the first
    bool complete = true;       // false where memory ran out while they were noted
};

// The walk along one subpath.
struct Walk {
    EdgeTable* fillEdges = nullptr;
    LineJoin join = penJoin();
    bool onFineCurve = false;
    FixedPoint start{}, previous{};
    FixedPoint previousCorner{};  // as `previous`, but it also follows the segments that are too short to draw
    bool isOpen = false;
    bool hasDrawn = false;
    FixedPoint firstEnd{};
    Direction first{}, last{};
    DashPhase dash = pen.solidPen ? DashPhase{} : pen.dash.start;
    bool atDashBoundary = false;  // the last segment ended exactly where its element did
    EndsAhead* endsAhead = nullptr;
    bool noting = false;                     // the first of the two walks
    size_t nextEnd = 0;                      // the first end of endsAhead that the walk has not reached
    std::optional<FixedPoint> stretchStart;  // where the stretch being drawn began with a cap
    FixedPoint lastFrom{}, nextTo{};         // the far ends of the segments before and after the joint being joined
    bool firstStretchTurns = false;          // the stretch that begins at the start runs on past the first segment
    bool lastPieceGoesOn = false;            // the piece drawn last goes on with a stretch from before its segment

    bool arrivesOn() const { return dash.dashOn != atDashBoundary; }
    // At the start of the subpath; an element that ends right there draws nothing beyond it.
    bool leavesOn() const { return pen.solidPen || pen.dash.start.dashOn != (pen.dash.start.dashRemain == 0); }
};

// Two edges from a corner, the first of them across the stroke.
void emitSpanned(FixedPoint corner, FixedPoint across, FixedPoint to) {
    const FixedPoint along = to - corner;
    const auto vanishes = [](Fixed part) { return magnitude(part) <= kAxisTolerance; };
    if ((vanishes(across.x) && vanishes(along.y)) || (vanishes(across.y) && vanishes(along.x))) {
        vector_EmitAxisRect(corner, to + across);
    } else {
        vector_EmitParallelogram(corner, across, along);
    }
}

void emitCap(LineCap cap, FixedPoint at, FixedPoint normal, FixedPoint outward, const StampCuts& cuts = {}) {
    switch (cap) {
        case LineCap::butt: return;
        case LineCap::round: return vector_PutStamp(at, cuts);
        case LineCap::square: return emitSpanned(at - normal, normal + normal, at - normal + outward);
        case LineCap::triangle: return vector_EmitTriangle(at - normal, at + normal, at + outward);
    }
}

// Device pixels along the pen's longest radius, for each unit of its width.
double longestStretch() {
    const double a = pen.ctm[0], b = pen.ctm[1], c = pen.ctm[2], d = pen.ctm[3];
    const double sum = a * a + b * b + c * c + d * d, determinant = a * d - b * c;
    return std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * determinant * determinant))) / 2) / kFixedOne;
}

double halfPenWidth() { return double(pen.strokeWidth) * longestStretch() / 2; }

double pixelsBetween(FixedPoint from, FixedPoint to) {
    return std::hypot(double(to.x) - from.x, double(to.y) - from.y) / kFixedOne;
}

// The side of the line across the joint along `heading` that lies ahead of it, from a pixel behind it on.
StampCut ahead(FixedPoint joint, FixedPoint heading) {
    const double pixel = kFixedOne / std::max(1.0, std::hypot(double(heading.x), double(heading.y)));
    return {{toInt(joint.x - heading.x * pixel), toInt(joint.y - heading.y * pixel)}, heading};
}

// The heading square to the pen's diameter `normal`, on the side of `along`, so that a cut across it runs through the
// two edges of the body's end. Under a page scale that stretches one axis more than the other, the pen's own heading
// along the segment is not square to its diameter; elsewhere the two are the same.
FixedPoint squareTo(FixedPoint normal, FixedPoint along) {
    const FixedPoint across = {normal.y, -normal.x};
    return int64_t(across.x) * along.x + int64_t(across.y) * along.y < 0 ? -across : across;
}

// A round cap is the pen's whole disc, of which the body covers the half behind the end. Where the stroke turns at a
// bevel or a miter less than half the pen behind the end, that half would stick out past the corner; there the cap
// keeps only its own half. `corner` is the nearest joint of the stretch, where it has one.
void putCap(const Walk& walk, FixedPoint at, FixedPoint normal, FixedPoint outward, std::optional<FixedPoint> corner) {
    const LineCap cap = graphicsState.lineCap;
    StampCuts cuts;
    const bool joinedSharp = walk.join == LineJoin::bevel || walk.join == LineJoin::miter;
    if (cap == LineCap::round && joinedSharp && corner && pixelsBetween(at, *corner) < halfPenWidth() + 1)
        cuts.add(ahead(at, squareTo(normal, outward)));
    emitCap(cap, at, normal, outward, cuts);
}

// `startCorner` and `endCorner` are the joints next to the caps that the stretch goes on through.
void emitBody(const Walk& walk, FixedPoint from, FixedPoint to, const Direction& direction, bool startCap, bool endCap,
              std::optional<FixedPoint> startCorner, std::optional<FixedPoint> endCorner) {
    if (pen.thinPen) return vector_EmitThinLine(from, to);
    const LineCap cap = graphicsState.lineCap;
    const FixedPoint normal = direction.normal;
    if (cap == LineCap::square) {
        if (startCap) from = from - direction.cap;
        if (endCap) to = to + direction.cap;
    }
    emitSpanned(from - normal, normal + normal, to - normal);
    if (cap == LineCap::square) return;
    if (startCap) putCap(walk, from, normal, -direction.cap, startCorner);
    if (endCap) putCap(walk, to, normal, direction.cap, endCorner);
}

void noteEnd(Walk& walk, FixedPoint end) {
    walk.endsAhead->complete = walk.endsAhead->complete && walk.endsAhead->ends.push(end);
}

// A piece of the stroke's body, which the first of two walks only notes.
void drawPiece(Walk& walk, FixedPoint from, FixedPoint to, const Direction& direction, bool startCap, bool endCap) {
    if (walk.endsAhead) {
        if (startCap) walk.stretchStart = from;
        if (endCap && walk.noting) noteEnd(walk, to);
        walk.nextEnd += endCap;
    }
    if (walk.noting) return;
    // A piece without a cap at its end runs to the end of its segment, and one without a cap at its start began at
    // the segment's start; a stretch goes on through either. The start is a joint where the last stretch runs on
    // through it.
    const bool afterJoint = !startCap && (walk.hasDrawn || (walk.endsAhead && walk.endsAhead->closesJoined));
    if (!walk.hasDrawn && !startCap) walk.firstStretchTurns = !endCap;
    walk.lastPieceGoesOn = afterJoint;
    emitBody(walk, from, to, direction, startCap, endCap, endCap ? std::nullopt : std::optional(to),
             afterJoint ? std::optional(from) : std::nullopt);
}

// Where the outer edges of the two segments meet.
void emitMiter(FixedPoint joint, FixedPoint outerBefore, FixedPoint outerAfter, FixedPoint before, FixedPoint after) {
    const auto cross = [](FixedPoint a, FixedPoint b) { return fixSub(ge_FixMul(a.x, b.y), ge_FixMul(a.y, b.x)); };
    const Fixed turn = cross(after, before);
    if (turn == 0) return;
    const Fixed distance = ge_FixDiv(cross(outerBefore - outerAfter, before), turn);
    if (magnitude(distance) <= kLongestMiter) {
        const FixedPoint tip = outerAfter + FixedPoint{ge_FixMul(distance, after.x), ge_FixMul(distance, after.y)};
        return vector_EmitQuadrilateral(joint, outerBefore, tip, outerAfter);
    }
    // A wide pen's tip can lie farther off than the steps reach. It is found in floating point, and only a tip beyond
    // what the coordinates can hold gives way to the bevel.
    const auto crossOf = [](Point<double> a, Point<double> b) { return a.x * b.y - a.y * b.x; };
    const Point<double> gap = {double(outerBefore.x) - outerAfter.x, double(outerBefore.y) - outerAfter.y};
    const Point<double> alongBefore = {double(before.x), double(before.y)},
                        alongAfter = {double(after.x), double(after.y)};
    const double share = crossOf(gap, alongBefore) / crossOf(alongAfter, alongBefore);
    const Point<double> tip = {outerAfter.x + share * alongAfter.x, outerAfter.y + share * alongAfter.y};
    if (!(std::fabs(tip.x) <= kFarthestTip && std::fabs(tip.y) <= kFarthestTip)) {
        return vector_EmitTriangle(outerBefore, joint, outerAfter);
    }
    vector_EmitQuadrilateral(joint, outerBefore, {toInt(tip.x), toInt(tip.y)}, outerAfter);
}

// On a curve tighter than the pen, the bodies of its short pieces fan out on the inside, and only the discs of the
// joins fill what lies between them.
bool onTightCurve(const Walk& walk, FixedPoint joint, const Direction& before, const Direction& after,
                  double halfWidth) {
    const double turn = std::fabs(std::remainder(double(after.angle - before.angle) / kFixedOne, 2 * std::numbers::pi));
    constexpr double kCornerTurn = std::numbers::pi / 4;
    const double pieces = pixelsBetween(walk.lastFrom, joint) + pixelsBetween(joint, walk.nextTo);
    return turn < kCornerTurn && pieces / 2 < turn * halfWidth;
}

bool nearAnEnd(const Walk& walk, FixedPoint joint, double halfWidth) {
    if (!walk.endsAhead || !walk.endsAhead->complete) return false;
    // A dash that ends right on the joint has its join all the same.
    if (walk.atDashBoundary && !walk.dash.dashOn) return true;
    const double reach = (halfWidth + 1) * kFixedOne;
    const auto near = [&](FixedPoint end) {
        return std::hypot(double(end.x) - joint.x, double(end.y) - joint.y) < reach;
    };
    const std::span<const FixedPoint> ends = walk.endsAhead->ends.span();
    const bool endsAhead = walk.nextEnd < ends.size();
    return (walk.stretchStart && near(*walk.stretchStart)) || (endsAhead && near(ends[walk.nextEnd])) ||
           (!endsAhead && walk.endsAhead->closesJoined && !ends.empty() && near(ends[0]));
}

// The join's own wedge lies ahead of the joint along the segment before it, and behind it along the one after.
void putJoinStamp(const Walk& walk, FixedPoint joint, const Direction& before, const Direction& after) {
    StampCuts cuts;
    const double halfWidth = halfPenWidth();
    if (nearAnEnd(walk, joint, halfWidth) && !onTightCurve(walk, joint, before, after, halfWidth)) {
        cuts.add(ahead(joint, squareTo(before.normal, before.cap)));
        cuts.add(ahead(joint, squareTo(after.normal, -after.cap)));
    }
    vector_PutStamp(joint, cuts);
}

void emitJoin(const Walk& walk, FixedPoint joint, const Direction& before, const Direction& after) {
    const Fixed turn = after.angle - before.angle;
    const Fixed interior = std::abs(kPi - std::abs(turn));
    if (interior <= kAngleTolerance) {
        return walk.join == LineJoin::round ? putJoinStamp(walk, joint, before, after) : void();
    }
    if (kPi - interior <= kAngleTolerance) return;

    const bool outerIsNormal = (turn < 0 && turn >= -kPi) || turn > kPi;
    const FixedPoint offsetBefore = outerIsNormal ? before.normal : -before.normal;
    const FixedPoint outerBefore = joint + offsetBefore;
    const FixedPoint outerAfter = joint + (outerIsNormal ? after.normal : -after.normal);
    const FixedPoint gap = outerAfter - outerBefore;
    const int64_t distance = magnitude(gap.x) + magnitude(gap.y);
    if (wholeParts(outerAfter) == wholeParts(joint - offsetBefore)) {
        // A path that turns back so nearly that the pen's two sides meet within a pixel is rounded as one that turns
        // back exactly.
        const bool nearlyBack = interior < kTurnsBack && walk.join == LineJoin::round;
        return nearlyBack ? putJoinStamp(walk, joint, before, after) : void();
    }
    if (distance < 2 * kFixedOne - 1) return;

    const bool tooSharp = interior / 2 < std::max(pen.miterAngle, walk.onFineCurve ? kSharpOnFineCurve : 0);
    if (walk.join == LineJoin::bevel || distance < 5 * kFixedOne - 1 || (walk.join == LineJoin::miter && tooSharp)) {
        vector_EmitTriangle(outerBefore, joint, outerAfter);
    } else if (walk.join == LineJoin::round) {
        putJoinStamp(walk, joint, before, after);
    } else {
        emitMiter(joint, outerBefore, outerAfter, before.heading, after.heading);
    }
}

// Without a join, round and triangle caps stand in for one.
void connect(const Walk& walk, FixedPoint joint, const Direction& before, const Direction& after) {
    if (pen.thinPen || walk.noting) return;
    if (walk.join != LineJoin::none) return emitJoin(walk, joint, before, after);
    const LineCap cap = graphicsState.lineCap;
    if (cap == LineCap::round || cap == LineCap::triangle) emitCap(cap, joint, before.normal, before.cap);
    if (cap == LineCap::triangle) emitCap(cap, joint, after.normal, -after.cap);
}

// The stretch of a segment, in the units of the dash pattern, beyond which its dashes cannot touch the clip.
struct Stretch {
    double begin, end;
};

Stretch stretchNearClip(FixedPoint from, Point<double> step, double length) {
    const double reach = (vector_PenReach(true) + kClipAllowance) * kFixedOne;
    Stretch stretch = {0, length};
    const auto limit = [&](double start, double pace, double low, double high) {
        if (pace == 0) {
            if (start < low || start > high) stretch.begin = length;
            return;
        }
        const auto [enters, leaves] = std::minmax({(low - start) / pace, (high - start) / pace});
        stretch = {std::clamp(enters, stretch.begin, length), std::min(leaves, stretch.end)};
    };
    const FixedBox& clip = paintClip.bounds;
    limit(from.x, step.x, clip.left - reach, clip.right + reach);
    limit(from.y, step.y, clip.top - reach, clip.bottom + reach);
    return stretch;
}

// How far the walk can leap over dashes that nobody sees. Two passes of the pattern come back to the same phase.
int64_t unseenLength(int64_t travelled, int64_t length, const Stretch& seen) {
    const int64_t ahead = (double(travelled) > seen.end ? length : int64_t(seen.begin)) - 1 - travelled;
    const int64_t cycle = 2 * pen.dash.period;
    return ahead < cycle ? 0 : ahead - ahead % cycle;
}

void walkDashes(Walk& walk, FixedPoint to, const Direction& direction, bool startCap) {
    if (pen.dash.period == 0 || direction.length == 0) return;
    const FixedPoint from = walk.previous;
    const Point<double> step = {(double(to.x) - from.x) / direction.length, (double(to.y) - from.y) / direction.length};

    // A pattern that repeats within a pixel leaves no gap, and stepping through it could take for ever.
    const bool vanishes = double(pen.dash.period) * std::max(std::fabs(step.x), std::fabs(step.y)) < kFixedHalf;
    if (vanishes) return drawPiece(walk, from, to, direction, false, false);

    const auto length = int64_t(direction.length);
    const Stretch seen = stretchNearClip(from, step, double(length));
    const auto pointAt = [&](int64_t distance) {
        return FixedPoint{toInt(from.x + step.x * double(distance)), toInt(from.y + step.y * double(distance))};
    };
    FixedPoint pieceStart = from;
    int64_t travelled = 0;
    DashPhase& dash = walk.dash;
    for (; travelled + dash.dashRemain < length && !memoryState.memFailed; dash = pen.dash.after(dash)) {
        travelled += dash.dashRemain;
        if (dash.dashOn) drawPiece(walk, pieceStart, pointAt(travelled), direction, startCap, true);
        travelled += unseenLength(travelled, length, seen);
        pieceStart = pointAt(travelled);
        startCap = true;
    }
    dash.dashRemain -= length - travelled;
    walk.atDashBoundary = dash.dashRemain == 0;
    if (dash.dashOn) drawPiece(walk, pieceStart, to, direction, startCap, walk.atDashBoundary);
    if (walk.atDashBoundary) dash = pen.dash.after(dash);
}

void addFillEdge(Walk& walk, FixedPoint to) {
    if (walk.fillEdges) ge_AddEdge(*walk.fillEdges, walk.previousCorner, to);
    walk.previousCorner = to;
}

// Without `paintsBody` the segment only takes part in the joins, as one that would paint a body twice.
void lineTo(Walk& walk, FixedPoint to, bool paintsBody = true) {
    addFillEdge(walk, to);
    walk.isOpen = true;
    if (pen.thinPen && pen.solidPen) return vector_EmitThinLine(std::exchange(walk.previous, to), to);
    if (sameCell(walk.previous, to) || memoryState.memFailed) return;

    const Direction direction = vector_PenOffset(walk.previous, to);
    if (!walk.hasDrawn) {
        walk.first = direction;
        walk.firstEnd = to;
        if (walk.endsAhead && walk.endsAhead->startIsEnd) walk.stretchStart = walk.previous;
    } else if (walk.arrivesOn()) {
        walk.nextTo = to;
        connect(walk, walk.previous, walk.last, direction);
    }
    const bool dashBeginsHere = std::exchange(walk.atDashBoundary, false) && walk.dash.dashOn;
    if (pen.solidPen) {
        if (paintsBody) drawPiece(walk, walk.previous, to, direction, false, false);
    } else {
        walkDashes(walk, to, direction, dashBeginsHere);
    }
    walk.hasDrawn = true;
    walk.last = direction;
    walk.lastFrom = std::exchange(walk.previous, to);
}

// The caps of a subpath's two ends, or one round dot where the two meet.
void capEnds(Walk& walk) {
    if (pen.thinPen) return;
    const LineCap cap = graphicsState.lineCap;
    const bool startCap = pen.solidPen || pen.dash.start.dashOn;
    const bool endCap = walk.dash.dashOn && !walk.atDashBoundary;
    if (walk.noting) {
        walk.endsAhead->startIsEnd = walk.hasDrawn && startCap;
        if (walk.hasDrawn && endCap) noteEnd(walk, walk.previous);
        return;
    }
    // Where only one of the two ends that meet has a cap, that cap is drawn as any other.
    if (cap == LineCap::round && sameCell(walk.start, walk.previous) && (!walk.hasDrawn || (startCap && endCap))) {
        if (startCap || endCap) vector_PutStamp(walk.previous);
    } else if (walk.hasDrawn) {
        // The subpath has joints where it has more than one segment.
        const bool joins = walk.previous != walk.firstEnd || walk.lastFrom != walk.start;
        const bool firstGoesOn = joins && (pen.solidPen || walk.firstStretchTurns);
        const bool lastGoesOn = joins && (pen.solidPen || walk.lastPieceGoesOn);
        if (startCap)
            putCap(walk, walk.start, walk.first.normal, -walk.first.cap,
                   firstGoesOn ? std::optional(walk.firstEnd) : std::nullopt);
        if (endCap)
            putCap(walk, walk.previous, walk.last.normal, walk.last.cap,
                   lastGoesOn ? std::optional(walk.lastFrom) : std::nullopt);
    }
}

// A closed subpath joins at its start where a dash both arrives and leaves, and has caps there otherwise.
void closeSubpath(Walk& walk) {
    const FixedPoint rest = walk.start - walk.previous;
    const bool moves = std::max(magnitude(rest.x), magnitude(rest.y)) > 255;
    // Back along the first segment of a solid pen, the body is there already.
    const bool retracesFirst = pen.solidPen && walk.hasDrawn && walk.previous == walk.firstEnd;
    if ((pen.thinPen && pen.solidPen) || moves) lineTo(walk, walk.start, !retracesFirst);
    addFillEdge(walk, walk.start);
    walk.isOpen = false;
    if (!walk.hasDrawn || !walk.arrivesOn() || !walk.leavesOn()) return capEnds(walk);
    if (walk.endsAhead) walk.endsAhead->closesJoined = true;
    walk.nextTo = walk.firstEnd;
    if (walk.previous != walk.firstEnd) connect(walk, walk.start, walk.last, walk.first);
}

void finishSubpath(Walk& walk) {
    if (!walk.isOpen) return;
    addFillEdge(walk, walk.start);
    capEnds(walk);
}

Walk walkFrom(FixedPoint start, EdgeTable* fillEdges) {
    return {.fillEdges = fillEdges, .start = start, .previous = start, .previousCorner = start};
}

// A curve has no corners, so even a pen without joins must not leave wedges open along it.
LineJoin joinAt(std::span<const PathPoint> points, size_t index) {
    const bool closesCurve = points[index].kind == PointKind::close && isCurve(points[index - 1].kind) &&
                             points[index - 1].at == points[index].at;
    const bool onCurve = isCurve(points[index].kind) || closesCurve;
    return onCurve && graphicsState.lineJoin == LineJoin::none ? LineJoin::bevel : penJoin();
}

// From the point after the subpath's move-to to the point before the next.
void walkSubpath(Walk& walk, std::span<const PathPoint> points, size_t begin, size_t end) {
    for (size_t i = begin; i < end; i += isCurve(points[i].kind) ? 3 : 1) {
        walk.join = joinAt(points, i);
        switch (points[i].kind) {
            case PointKind::moveTo: break;
            case PointKind::lineTo: lineTo(walk, toFixed(points[i].at)); break;
            case PointKind::close: closeSubpath(walk); break;
            default: {
                const Cubic<Fixed> curve = curveAt(points, i);
                const Fixed flatness = vector_CurveFlatness(curve);
                walk.onFineCurve = flatness == kFineFlatness;
                vector_FlattenBezier(curve, flatness, [&](FixedPoint to) { lineTo(walk, to); });
                walk.onFineCurve = false;
            }
        }
    }
    finishSubpath(walk);
}

void strokeMitredRect(const FixedBox& box) {
    const Fixed half = vector_PenOffset({0, 0}, {kFixedOne, 0}).cap.x;
    const FixedPoint outward = {half, half};
    const FixedPoint across = {half, -half};
    vector_EmitAxisRect(FixedPoint{box.left, box.top} - outward, FixedPoint{box.right, box.top} + outward);
    vector_EmitAxisRect(FixedPoint{box.left, box.bottom} - outward, FixedPoint{box.right, box.bottom} + outward);
    for (const Fixed x : {box.left, box.right})
        vector_EmitAxisRect(FixedPoint{x, box.top} - across, FixedPoint{x, box.bottom} + across);
}

bool closes(std::span<const PathPoint> subpath) {
    return std::ranges::any_of(subpath, [](const PathPoint& point) { return point.kind == PointKind::close; });
}

}  // namespace

void vector_StrokePath(const Path& path, EdgeTable* fillEdges) {
    const std::span<const PathPoint> points = path.points();
    const LineCap cap = graphicsState.lineCap;
    const bool cutsJoins =
        !pen.thinPen && penJoin() == LineJoin::round && (cap == LineCap::butt || cap == LineCap::triangle);
    // A dashed pen with round caps and sharp joins needs to know, at the start of a closed subpath, whether its last
    // dash runs on through the start.
    const bool cutsCaps = !pen.thinPen && !pen.solidPen && cap == LineCap::round &&
                          (penJoin() == LineJoin::bevel || penJoin() == LineJoin::miter);
    for (size_t begin = 0; begin < points.size();) {
        size_t end = begin;
        do {
            end += isCurve(points[end].kind) ? 3 : 1;
        } while (end < points.size() && points[end].kind != PointKind::moveTo);
        end = std::min(end, points.size());
        // Points before the first move-to are walked from the origin, and give the fill no edges.
        const bool moves = points[begin].kind == PointKind::moveTo;
        Walk walk = moves ? walkFrom(toFixed(points[begin].at), fillEdges) : Walk{};
        EndsAhead ends;
        if (cutsJoins && pen.solidPen) {
            // A solid pen's one stretch is the whole subpath, which ends where its last point lies, unless it closes.
            if (points[end - 1].kind != PointKind::close) {
                ends.startIsEnd = true;
                ends.complete = ends.ends.push(toFixed(points[end - 1].at));
                walk.endsAhead = &ends;
            }
        } else if (cutsJoins || (cutsCaps && closes(points.subspan(begin, end - begin)))) {
            Walk noting = walk;
            noting.fillEdges = nullptr;
            noting.endsAhead = &ends;
            noting.noting = true;
            walkSubpath(noting, points, begin + moves, end);
            walk.endsAhead = &ends;
            // Where the last stretch runs on through the start, the first began where the last did.
            if (ends.closesJoined) walk.stretchStart = noting.stretchStart;
        }
        walkSubpath(walk, points, begin + moves, end);
        begin = end;
    }
}

void vector_StrokeRect(const FixedBox& box) {
    constexpr int kFarAway = 25001;
    if (contains(wholeParts(box), {-kFarAway, -kFarAway, kFarAway, kFarAway})) return;
    if (!pen.thinPen && pen.isotropic && graphicsState.lineJoin == LineJoin::miter &&
        pen.miterAngle <= kRightAngleMiter) {
        return strokeMitredRect(box);
    }
    Walk walk = walkFrom({box.left, box.top}, nullptr);
    lineTo(walk, {box.left, box.bottom});
    lineTo(walk, {box.right, box.bottom});
    lineTo(walk, {box.right, box.top});
    closeSubpath(walk);
}

}  // namespace vesk
