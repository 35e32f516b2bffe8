#include "vector/scan/scan_converter.h"

#include <tuple>

#include "vector/path/flatten.h"
#include "vector/path/range_limit.h"
#include "vector/stroke/pen.h"

namespace vesk {
namespace {

constexpr size_t kEdgesPerBlock = 100;

// Levels within one 1/256 of a pixel are one event of the sweep.
constexpr bool hasReached(Fixed y, Fixed level) { return y >> 8 >= level >> 8; }

Fixed edgeX(const ScanEdge& edge, Fixed y) {
    return hasReached(y, edge.y1) ? edge.side.bottom : sideX(edge.side, fixSub(y, edge.y0));
}

bool ge_NewEdgeBlock(EdgeTable& table) { return table.edges.reserve(table.edges.size() + kEdgesPerBlock); }

// An edge that the sweep has reached. The active edges are held by value, in order, so that each pass over them reads
// memory straight through however the path wanders.
struct ActiveEdge {
    ScanEdge edge;
    const ScanEdge* source;  // names the edge, whose place in the active list changes
    Fixed x, xAtBottom;      // at the two ends of the slice being swept
    // The trapezoid whose left side this edge is. It grows for as long as the same two edges bound a span.
    const ScanEdge* partner;
    ScanEdge partnerEdge;
    Fixed pendingY, pendingLeft, pendingRight;
};

struct Sweep {
    std::span<ScanEdge> waiting;   // sorted by their tops
    std::span<ActiveEdge> active;  // from left to right; its storage has room for every edge
    int ruleMask;
    bool exteriorFill;
    TrapezoidOut out;
    Fixed y;
    bool atCrossing = false;  // the slice above ended where two edges cross
    bool inOrder = false;     // the active edges are known to be in order at y
};

Block<ActiveEdge> ge_AllocSortedEdges(size_t count) { return Block<ActiveEdge>::allocate(count); }

void ge_SortEdges(std::span<ScanEdge> edges) {
    std::ranges::sort(edges, {},
                      [](const ScanEdge& edge) { return std::tuple(edge.y0, edge.side.top, edge.side.slope); });
}

// An insertion sort, since the order hardly changes from one slice to the next. The edges before `from` are in order.
void orderActiveEdges(std::span<ActiveEdge> active, Fixed ActiveEdge::*x, size_t from = 1) {
    const auto key = [x](const ActiveEdge& edge) { return std::pair(edge.*x, edge.edge.side.slope); };
    for (size_t i = std::max<size_t>(from, 1); i < active.size(); ++i) {
        if (!(key(active[i]) < key(active[i - 1]))) continue;
        const ActiveEdge edge = active[i];
        size_t place = i;
        for (; place > 0 && key(edge) < key(active[place - 1]); --place) active[place] = active[place - 1];
        active[place] = edge;
    }
}

void ge_ActivateEdges(Sweep& sweep) {
    const size_t ordered = sweep.inOrder ? sweep.active.size() : 0;
    while (!sweep.waiting.empty() && hasReached(sweep.y, sweep.waiting.front().y0)) {
        const ScanEdge& edge = sweep.waiting.front();
        sweep.waiting = sweep.waiting.subspan(1);
        sweep.active = {sweep.active.data(), sweep.active.size() + 1};
        sweep.active.back() = {.edge = edge, .source = &edge, .x = edge.side.top};
    }
    orderActiveEdges(sweep.active, &ActiveEdge::x, ordered);
}

Fixed nextEvent(const Sweep& sweep) {
    Fixed level = sweep.waiting.empty() ? INT32_MAX : sweep.waiting.front().y0;
    for (const ActiveEdge& active : sweep.active) level = std::min(level, active.edge.y1);
    return level;
}

void measureSlice(Sweep& sweep, Fixed bottom) {
    for (ActiveEdge& active : sweep.active) active.xAtBottom = edgeX(active.edge, bottom);
}

// Stops at the first crossing that is `near`, for which the slice comes out the same as for any crossing above it.
Fixed firstCrossing(const Sweep& sweep, Fixed bottom, Fixed near) {
    Fixed crossing = bottom;
    for (size_t i = 1; i < sweep.active.size() && crossing > near; ++i) {
        const ActiveEdge& left = sweep.active[i - 1];
        const ActiveEdge& right = sweep.active[i];
        if (right.xAtBottom >= left.xAtBottom) continue;
        const Fixed apart = fixSub(right.x, left.x);
        const Fixed share = ge_FixDiv(apart, fixAdd(apart, fixSub(left.xAtBottom, right.xAtBottom)));
        crossing = std::min(crossing, fixAdd(sweep.y, std::max(ge_FixMul(fixSub(bottom, sweep.y), share), 16)));
    }
    return crossing;
}

// Returns the bottom of the next slice, with the active edges in the order that holds for it.
Fixed chooseSlice(Sweep& sweep) {
    const Fixed event = nextEvent(sweep);
    measureSlice(sweep, event);
    // Pixels are decided at the bottom of their row, so one cut per row is enough: after it the order at the end of
    // the row stands for the rest of it. This keeps a tangle of edges from costing a slice for every crossing.
    const Fixed rowEnd = fixAdd(withoutFraction(sweep.y), kFixedOne);
    const bool followsCrossing = std::exchange(sweep.atCrossing, false);
    // Any crossing up to `near` cuts the slice alike: short of the event, and within the row or the sweep's own cell.
    const Fixed belowEvent = (event & ~0xFF) - 1;
    const Fixed near = std::min({belowEvent, rowEnd - 1, followsCrossing ? rowEnd : sweep.y | 0xFF});
    const Fixed crossing = firstCrossing(sweep, event, near);
    sweep.inOrder = false;
    if (hasReached(crossing, event)) return event;

    if (crossing < rowEnd && (followsCrossing || sameCell(crossing, sweep.y))) {
        const Fixed bottom = std::min(event, rowEnd);
        if (bottom != event) measureSlice(sweep, bottom);
        // Edges that leave keep the order of the others, so the next slice need only place those that join.
        orderActiveEdges(sweep.active, &ActiveEdge::xAtBottom);
        sweep.inOrder = true;
        return bottom;
    }
    sweep.atCrossing = true;
    measureSlice(sweep, crossing);
    return crossing;
}

void ge_ClearPartnerPending(ActiveEdge& edge) { edge.partner = nullptr; }

// The partner's x is that of the slice bottoms it has passed, the last of which is the sweep's level.
bool ge_EmitPendingTrapezoid(const Sweep& sweep, ActiveEdge& edge) {
    if (!edge.partner) return true;
    const ScanEdge& partner = edge.partnerEdge;
    FillTrapezoid trapezoid = {edge.pendingY,
                               sweep.y,
                               {edge.pendingLeft, edge.x, edge.edge.side.slope},
                               {edge.pendingRight, edgeX(partner, sweep.y), partner.side.slope}};
    ge_ClearPartnerPending(edge);
    ge_MeetAtTip(trapezoid);
    return sweep.out(trapezoid);
}

bool setPartner(const Sweep& sweep, ActiveEdge& edge, const ActiveEdge* partner) {
    if (edge.partner == (partner ? partner->source : nullptr)) return true;
    if (!ge_EmitPendingTrapezoid(sweep, edge)) return false;
    edge.partner = partner ? partner->source : nullptr;
    if (partner) edge.partnerEdge = partner->edge;
    edge.pendingY = sweep.y;
    edge.pendingLeft = edge.x;
    edge.pendingRight = partner ? partner->x : 0;
    return true;
}

// Inside spans that touch are one span, so no crack can open between them.
bool pairEdges(const Sweep& sweep) {
    ActiveEdge* left = nullptr;
    int winding = 0;
    for (ActiveEdge& edge : sweep.active) {
        winding += edge.edge.direction;
        const bool inside = &edge != &sweep.active.back() && ((winding & sweep.ruleMask) != 0) != sweep.exteriorFill;
        if (inside && !left) {
            left = &edge;
            continue;
        }
        if (!inside && left && !setPartner(sweep, *std::exchange(left, nullptr), &edge)) return false;
        if (!setPartner(sweep, edge, nullptr)) return false;
    }
    return true;
}

bool ge_AdvanceActiveEdges(Sweep& sweep, Fixed bottom) {
    sweep.y = bottom;
    for (ActiveEdge& edge : sweep.active) edge.x = edge.xAtBottom;
    size_t kept = 0;
    for (ActiveEdge& edge : sweep.active) {
        if (!hasReached(bottom, edge.edge.y1)) {
            // Most edges stay where they are, and a record is not cheap to copy onto itself.
            if (&edge != &sweep.active[kept]) sweep.active[kept] = edge;
            ++kept;
        } else if (!ge_EmitPendingTrapezoid(sweep, edge)) {
            return false;
        }
    }
    sweep.active = sweep.active.first(kept);
    return true;
}

// Two edges that do not count, at the ends of the range, bound what lies outside the path.
void addOuterEdges(EdgeTable& table) {
    for (const Fixed x : {INT32_MIN, INT32_MAX}) {
        ge_AddEdge(table, {x, INT32_MIN}, {x, INT32_MAX});
        if (!table.edgeFailed) table.edges.back().direction = 0;
    }
}

}  // namespace

EdgeTable ge_NewEdgeTable() {
    EdgeTable table;
    table.edgeFailed = !ge_NewEdgeBlock(table);
    return table;
}

void ge_FreeEdgeTable(EdgeTable& table) { table = {}; }

void ge_AddEdge(EdgeTable& table, FixedPoint from, FixedPoint to) {
    if (table.edgeFailed || sameCell(from.y, to.y)) return;
    const int direction = from.y < to.y ? 1 : -1;
    if (direction < 0) std::swap(from, to);
    table.edgeFailed = !table.edges.push({from.y, to.y, sideBetween(from.x, to.x, fixSub(to.y, from.y)), direction});
}

void ge_PathToEdges(EdgeTable& table, const Path& path) {
    FixedPoint start{}, previous{};
    const auto lineTo = [&](FixedPoint to) { ge_AddEdge(table, std::exchange(previous, to), to); };
    const std::span<const PathPoint> points = path.points();
    for (size_t i = 0; i < points.size(); i += isCurve(points[i].kind) ? 3 : 1) {
        if (isCurve(points[i].kind)) {
            const Cubic<Fixed> curve = curveAt(points, i);
            vector_FlattenBezier(curve, vector_CurveFlatness(curve), lineTo);
        } else if (points[i].kind == PointKind::moveTo) {
            lineTo(start);
            start = previous = toFixed(points[i].at);
        } else {
            lineTo(toFixed(points[i].at));
        }
    }
    lineTo(start);
}

bool ge_ScanConvert(EdgeTable& table, FillRule rule, bool exteriorFill, TrapezoidOut out) {
    if (exteriorFill) addOuterEdges(table);
    if (table.edgeFailed || table.edges.empty()) return !table.edgeFailed;
    const Block<ActiveEdge> storage = ge_AllocSortedEdges(table.edges.size());
    if (!storage) return false;
    ge_SortEdges(table.edges.span());

    Sweep sweep = {table.edges.span(), storage.span().first(0), rule == FillRule::evenOdd ? 1 : ~0, exteriorFill, out,
                   table.edges[0].y0};
    while (!sweep.waiting.empty() || !sweep.active.empty()) {
        ge_ActivateEdges(sweep);
        const Fixed bottom = chooseSlice(sweep);
        if (!pairEdges(sweep) || !ge_AdvanceActiveEdges(sweep, bottom)) return false;
    }
    return true;
}

bool ge_FillPath(Path path, FillRule rule, bool exteriorFill, TrapezoidOut out) {
    if (vector_ExceedsRange(path) && !vector_LimitPathRange(path)) return false;
    EdgeTable table = ge_NewEdgeTable();
    ge_PathToEdges(table, path);
    return ge_ScanConvert(table, rule, exteriorFill, out);
}

}  // namespace vesk
