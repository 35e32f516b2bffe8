/*
 * Builds ellipses and arcs by appending device-space points to a CurveBuffer: a start point, then
 * two control points and an end for each segment. The turn is divided into four or eight sectors
 * by radius; whole sectors come from a table of unit arcs, and the partial ones at an arc's ends
 * are computed. Points stay in the centre's frame until they are added, when the transform is
 * applied. Adding never resets the count, so a new curve needs a buffer whose count is 0.
 */
#include "vector/path/arc_builder.h"

#include "vector/state/transform.h"

namespace vesk {
namespace {

using UnitArc = std::array<FloatPoint, 3>;

constexpr float kDiagonal = 0.7071068f;
// Compared with the larger radius, before the transform: 1999 gives quarters and 2000 gives
// eighths, whose shorter segments follow a large curve more closely.
constexpr float kEighthsFromRadius = 2000;
constexpr int kFirstEighth = 4;

// The four quarters of the unit circle, then its eight eighths.
constexpr auto kUnitArcs = [] {
    // An entry holds two control points and the end; its start is the end of the sector before it.
    std::array<UnitArc, 12> arcs{};
    arcs[0] = {{{1, 0.5522848f}, {0.5522848f, 1}, {0, 1}}};
    arcs[kFirstEighth] = {{{1, 0.2652165f}, {0.8946432f, 0.5195704f}, {kDiagonal, kDiagonal}}};
    arcs[kFirstEighth + 1] = {{{0.5195704f, 0.8946432f}, {0.2652165f, 1}, {0, 1}}};
    const auto turned = [](UnitArc arc) {
        for (FloatPoint& point : arc) point = {-point.y, point.x};
        return arc;
    };
    for (size_t i = 1; i < kFirstEighth; ++i) arcs[i] = turned(arcs[i - 1]);
    // A quarter turn is two eighths, so entry 6 is entry 4 turned.
    for (size_t i = kFirstEighth + 2; i < arcs.size(); ++i) arcs[i] = turned(arcs[i - 2]);
    return arcs;
}();

int sectorCount(const CurveBuffer& curve) {
    return std::max(curve.radius.x, curve.radius.y) >= kEighthsFromRadius ? 8 : 4;
}

const UnitArc& unitArc(const CurveBuffer& curve, int sector) {
    const int sectors = sectorCount(curve);
    // The wrap accepts sectors outside one turn, such as the -1 that sectorStart passes for sector
    // 0; with quarters it becomes 3, whose arc ends at the right end of the x axis.
    return kUnitArcs[(sectors == 8 ? kFirstEighth : 0) + floorMod(sector, sectors)];
}

FloatPoint scaled(const CurveBuffer& curve, FloatPoint unit) {
    return {unit.x * curve.radius.x, unit.y * curve.radius.y};
}

FloatPoint sectorStart(const CurveBuffer& curve, int sector) {
    return scaled(curve, unitArc(curve, sector - 1).back());
}

FloatPoint toDevice(const CurveBuffer& curve, FloatPoint frame) {
    return state_TransformPoint({curve.centre.x + frame.x, curve.centre.y - frame.y});
}

// The fullest case, an arc that goes round to end in the eighth it began in, has a partial
// segment, seven whole eighths and another partial one: 1 + 9 * 3 = 28 points, which is all the
// buffer holds.
void add(CurveBuffer& curve, FloatPoint frame) { curve.points[curve.count++] = toDevice(curve, frame); }

void vector_EmitArcQuarter(CurveBuffer& curve, int sector) {
    for (const FloatPoint& unit : unitArc(curve, sector)) add(curve, scaled(curve, unit));
}

// One segment between two points of the ellipse that are less than a quarter apart.
void vector_ArcSegment(CurveBuffer& curve, FloatPoint from, FloatPoint to) {
    const FloatPoint deviceFrom = toDevice(curve, from);
    const FloatPoint deviceTo = toDevice(curve, to);
    // A piece under one device unit both ways is dropped, and the next segment then starts from
    // the last point added.
    if (std::fabs(deviceFrom.x - deviceTo.x) < 1 && std::fabs(deviceFrom.y - deviceTo.y) < 1) return;

    // On the unit circle the tangents at p and q meet at (p + q) / (1 + p.q).
    const double rx = curve.radius.x;
    // Dividing by the radii puts both points on the unit circle, so their dot product is the
    // cosine of the angle between them. The corner can be found from the unscaled points because
    // scaling the axes keeps tangents tangent.
    const double ry = curve.radius.y;
    const double cosine = (from.x / rx) * (to.x / rx) + (from.y / ry) * (to.y / ry);
    const Point<double> corner = {(double(from.x) + to.x) / (1 + cosine), (double(from.y) + to.y) / (1 + cosine)};
    const double tangentSquared = (1 - cosine) / (1 + cosine);
    // The share of the way from an end to the corner at which its control point lies. For a full
    // quarter the cosine is 0, the squared tangent 1 and the pull 0.5523, as in the table.
    const double pull = 4.0 / 3 / (1 + std::sqrt(1 + tangentSquared));
    for (const FloatPoint end : {from, to}) {
        add(curve, {float(end.x + pull * (corner.x - end.x)), float(end.y + pull * (corner.y - end.y))});
    }
    add(curve, to);
}

struct Position {
    int sector;
    bool onItsStart;
};

Position positionOf(const CurveBuffer& curve, FloatPoint p) {
    // A quadrant owns the axis point it starts on: the right end belongs to 0, the top to 1, the
    // left to 2 and the bottom to 3.
    const int quadrant = p.x > 0 && p.y >= 0 ? 0 : p.x <= 0 && p.y > 0 ? 1 : p.x < 0 && p.y <= 0 ? 2 : 3;
    const bool onAxis = p.x == 0 || p.y == 0;
    if (sectorCount(curve) == 4) return {quadrant, onAxis};
    const float diagonalX = kDiagonal * curve.radius.x;
    // Going counterclockwise, |x| shrinks in quadrants 0 and 2 and grows in 1 and 3. A point on
    // the diagonal counts as the start of the second eighth.
    const bool pastDiagonal = quadrant % 2 == 0 ? std::fabs(p.x) <= diagonalX : std::fabs(p.x) >= diagonalX;
    return {2 * quadrant + pastDiagonal, onAxis || std::fabs(p.x) == diagonalX};
}

}  // namespace

FloatPoint vector_EllipsePoint(const CurveBuffer& curve, FloatPoint user) {
    const float dx = user.x - curve.centre.x;
    const float dy = curve.centre.y - user.y;
    const auto [rx, ry] = curve.radius;
    // The axes are handled apart to avoid dividing by zero and to give an exact 0, which
    // positionOf tests for. The centre itself yields the top of the ellipse.
    if (dx == 0) return {0, std::copysign(ry, dy)};
    if (dy == 0) return {std::copysign(rx, dx), 0};
    const double slope = double(dy) / dx;
    // Solves the ellipse equation along the ray. With both radii 5, dx 3 and dy 4, the slope is
    // 4/3 and the result (3, 4).
    const double x = std::copysign(1 / std::sqrt(1 / (double(rx) * rx) + slope * slope / (double(ry) * ry)), dx);
    return {float(x), float(x * slope)};
}

void vector_EllipseQuarters(CurveBuffer& curve, int first, int count) {
    const int perQuarter = sectorCount(curve) / 4;
    add(curve, sectorStart(curve, first * perQuarter));
    for (int i = 0; i < count * perQuarter; ++i) vector_EmitArcQuarter(curve, first * perQuarter + i);
}

void vector_EllipseToBeziers(CurveBuffer& curve, bool fromLeft) { vector_EllipseQuarters(curve, fromLeft ? 2 : 0, 4); }

// Equal points are never ahead of each other, so the arc goes all the way round.
void vector_ArcFromPoint(CurveBuffer& curve, FloatPoint start) { vector_ArcBetweenPoints(curve, start, start); }

void vector_ArcBetweenPoints(CurveBuffer& curve, FloatPoint start, FloatPoint end) {
    const Position from = positionOf(curve, start);
    Position to = positionOf(curve, end);
    add(curve, start);
    // A positive cross product means the end lies counterclockwise of the start, so within one
    // sector a single segment joins them.
    const bool endIsAhead = double(start.x) * end.y > double(start.y) * end.x;
    if (to.sector == from.sector && endIsAhead) return vector_ArcSegment(curve, start, end);

    // Keeps the end after the start: with quarters, going from sector 3 to sector 0 makes the
    // target 4.
    if (to.sector <= from.sector) to.sector += sectorCount(curve);
    int sector = from.sector;
    // Finishes the sector the arc starts inside, so that the loop begins on a boundary.
    if (!from.onItsStart) vector_ArcSegment(curve, start, sectorStart(curve, ++sector));
    for (; sector < to.sector; ++sector) vector_EmitArcQuarter(curve, sector);
    if (!to.onItsStart) vector_ArcSegment(curve, sectorStart(curve, sector), end);
}

}  // namespace vesk
