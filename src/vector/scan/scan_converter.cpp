#include "vector/scan/scan_converter.h"

#include <array>
#include <tuple>

#include "vector/path/flatten.h"
#include "vector/path/range_limit.h"
#include "vector/stroke/pen.h"

namespace vesk {
namespace {

constexpr size_t kEdgesPerBlock = 100;

// Levels within one 1/256 of a pixel are one event of the sweep.
constexpr bool hasReached(Fixed y, Fixed level) { return y >> 8 >= level >> 8; }

// The x of an edge at `y`. Where the edge is `tame`, no step of sideX can go out of range, and the same x is found
// without the checks for that.
[[gnu::always_inline]] inline Fixed edgeX(const ScanEdge& edge, Fixed y, bool tame) {
    if (hasReached(y, edge.y1)) return edge.side.bottom;
    if (!tame) return sideX(edge.side, fixSub(y, edge.y0));
    const Fixed x = edge.side.top + Fixed(fixProduct(y - edge.y0, edge.side.slope));
    const Fixed low = std::min(edge.side.top, edge.side.bottom);
    const Fixed high = edge.side.top ^ edge.side.bottom ^ low;
    return std::min(std::max(x, low), high);
}

// Whether every edge is tame: from the cell of its top down to its bottom, where the sweep measures it, neither the
// depth, nor the depth times the slope, nor the x can leave the range of a Fixed.
bool allTame(std::span<const ScanEdge> edges) {
    constexpr int64_t kCell = 0x100;
    return std::ranges::all_of(edges, [](const ScanEdge& edge) {
        const int64_t depth = int64_t(edge.y1) - edge.y0 + kCell;
        if (depth > INT32_MAX) return false;
        const int64_t reach = (depth * magnitude(edge.side.slope) >> 16) + 2;
        return magnitude(edge.side.top) + reach <= INT32_MAX;
    });
}

bool ge_NewEdgeBlock(EdgeTable& table) { return table.edges.reserve(table.edges.size() + kEdgesPerBlock); }

constexpr uint32_t kNoPartner = UINT32_MAX;

// A trapezoid but for the level of its bottom.
struct PendingTrapezoid {
    Fixed yTop;
    TrapezoidSide left, right;
};

// An edge that the sweep has reached. Its record stays in its slot while the order of the edges changes; the order is
// a list of small entries, and only those move as the edges pass one another.
struct ActiveEdge {
    ScanEdge edge;
    // The trapezoid whose left side this edge is, laid out as it is held until it is sent. It grows for as long as the
    // same two edges bound a span. Its left side ends at this edge's x at the top of the slice being swept, which is
    // kept there alone; its right side ends at the partner's x at the bottom of the last slice the two bounded.
    PendingTrapezoid pending;
    Fixed xAtBottom;  // at the bottom of the slice being swept
    uint32_t id;      // the edge's place in the sorted table names it, since slots are used again
    uint32_t partner;

    Fixed& x() { return pending.left.bottom; }
    Fixed x() const { return pending.left.bottom; }
};
static_assert(sizeof(ActiveEdge) == 64, "a record is a cache line, and its place a shift of its slot");

// Edges are ordered by x and then by slope. Both go into one number, so that comparing two takes no branch.
constexpr int64_t orderKey(Fixed x, const ActiveEdge& edge) {
    return int64_t(x) << 32 | (uint32_t(edge.edge.side.slope) ^ 0x80000000u);
}

// An active edge's place in the order.
struct EdgeInOrder {
    int64_t key;
    uint32_t slot;
};

struct Sweep {
    std::span<const ScanEdge> edges;  // sorted by their tops
    std::span<const ScanEdge> waiting;
    ActiveEdge* records;  // by slot
    ActiveEdge* spare;    // as large, or null
    uint32_t* freeSlots;  // a stack of the slots given back
    size_t freeCount = 0, slotsUsed = 0;
    std::span<EdgeInOrder> order;  // the active edges from left to right
    size_t room;                   // entries that the storage of the order holds
    int ruleMask;
    bool exteriorFill;
    bool tame;  // every edge, as allTame has it
    TrapezoidOut out;
    Fixed y;
    Fixed lowestBottom = INT32_MAX;  // where the first of the active edges ends
    bool atCrossing = false;         // the slice above ended where two edges cross
    bool inOrder = false;            // the active edges are known to be in order at y

    ActiveEdge& operator[](const EdgeInOrder& entry) const { return records[entry.slot]; }
};

struct SweepStorage {
    Block<ActiveEdge> records;
    Block<EdgeInOrder> order;
    Block<uint32_t> freeSlots;
    Block<ActiveEdge> spare;  // where the records are laid out again in order, when there was memory for it
};

// Room for `count` edges to be active at once.
SweepStorage ge_AllocSortedEdges(size_t count) {
    SweepStorage storage = {Block<ActiveEdge>::allocate(count), Block<EdgeInOrder>::allocate(count),
                            Block<uint32_t>::allocate(count)};
    if (!storage.records || !storage.order || !storage.freeSlots) return {};
    // The spare only makes the sweep faster, so it is taken only where it leaves memory to spare.
    constexpr int64_t kSpareShare = 8;  // of the memory left
    if (int64_t(mem_Product(count, sizeof(ActiveEdge))) < memBudget.remaining() / kSpareShare)
        storage.spare = Block<ActiveEdge>::tryAllocate(count);
    return storage;
}

void ge_SortEdges(std::span<ScanEdge> edges) {
    std::ranges::sort(edges, {},
                      [](const ScanEdge& edge) { return std::tuple(edge.y0, edge.side.top, edge.side.slope); });
}

// One step of an insertion sort, since the order hardly changes from one slice to the next: the entries before `i` are
// in order, and `entry`, whose place was `i`, joins them.
void placeEntry(std::span<EdgeInOrder> order, size_t i, const EdgeInOrder entry) {
    size_t place = i;
    for (; place > 0 && entry.key < order[place - 1].key; --place) order[place] = order[place - 1];
    order[place] = entry;
}

// As placeEntry, for a tangle of edges: there an edge moves as often as not, mostly by a place or two, and a branch on
// that would mostly go the wrong way. Up to three places the moves are made without one: each of the three entries
// above the edge moves up a place where the edge goes below it, and is written back where it was otherwise.
[[gnu::always_inline]] inline void placeNearbyEntry(std::span<EdgeInOrder> order, size_t i, const EdgeInOrder entry) {
    if (i < 4 || entry.key < order[i - 4].key) return placeEntry(order, i, entry);
    const size_t places = size_t(entry.key < order[i - 1].key) + size_t(entry.key < order[i - 2].key) +
                          size_t(entry.key < order[i - 3].key);
    // Each entry comes from the place below or from its own place: the choice is counted, not branched on.
    for (size_t step = 1; step <= 3; ++step) order[i + 1 - step] = order[i + size_t(step > places) - step];
    order[i - places] = entry;
}

// The record of the entry some places ahead is fetched while the sweep works on this one.
void prefetchAhead(const ActiveEdge* records, std::span<const EdgeInOrder> order, size_t i) {
    constexpr size_t kAhead = 16;
    if (i + kAhead < order.size()) __builtin_prefetch(&records[order[i + kAhead].slot]);
}

// Puts the active edges in order by their x.
void orderActiveEdges(Sweep& sweep) {
    for (size_t i = 0; i < sweep.order.size(); ++i) {
        const ActiveEdge& edge = sweep[sweep.order[i]];
        placeEntry(sweep.order, i, {orderKey(edge.x(), edge), sweep.order[i].slot});
    }
}

uint32_t takeSlot(Sweep& sweep) {
    return uint32_t(sweep.freeCount > 0 ? sweep.freeSlots[--sweep.freeCount] : sweep.slotsUsed++);
}

// The edges that join come after those already active that they tie with, and keep their own order among themselves.
// Merged from the back, each entry moves at most once, however many join.
void ge_ActivateEdges(Sweep& sweep) {
    if (!sweep.inOrder) orderActiveEdges(sweep);
    size_t joining = 0;
    while (joining < sweep.waiting.size() && hasReached(sweep.y, sweep.waiting[joining].y0)) ++joining;
    if (joining == 0) return;
    EdgeInOrder* const list = sweep.order.data();
    const size_t held = sweep.order.size();
    // The newcomers wait at the end of the storage, out of the way of the merge, when it has room for them there.
    const bool merge = held > 0 && held + 2 * joining <= sweep.room;
    const std::span<EdgeInOrder> newcomers(merge ? list + sweep.room - joining : list + held, joining);
    for (size_t i = 0; i < joining; ++i) {
        const ScanEdge& edge = sweep.waiting[i];
        const uint32_t slot = takeSlot(sweep);
        ActiveEdge& record = sweep.records[slot];
        record = {.edge = edge,
                  .pending = {.left = {.bottom = edge.side.top, .slope = edge.side.slope}},
                  .id = uint32_t(&edge - sweep.edges.data()),
                  .partner = kNoPartner};
        placeEntry(newcomers, i, {orderKey(record.x(), record), slot});
        sweep.lowestBottom = std::min(sweep.lowestBottom, edge.y1);
    }
    sweep.waiting = sweep.waiting.subspan(joining);
    sweep.order = {list, held + joining};
    if (!merge) {
        for (size_t i = held; i < sweep.order.size(); ++i) placeEntry(sweep.order, i, sweep.order[i]);
        return;
    }
    size_t end = held;
    for (size_t i = joining; i-- > 0;) {
        const EdgeInOrder* const place = std::upper_bound(
            list, list + end, newcomers[i].key, [](int64_t key, const EdgeInOrder& entry) { return key < entry.key; });
        const size_t at = place - list;
        std::move_backward(list + at, list + end, list + end + i + 1);
        list[at + i] = newcomers[i];
        end = at;
    }
}

Fixed nextEvent(const Sweep& sweep) {
    return std::min(sweep.waiting.empty() ? INT32_MAX : sweep.waiting.front().y0, sweep.lowestBottom);
}

void measureSlice(Sweep& sweep, Fixed bottom) {
    for (const EdgeInOrder& entry : sweep.order) sweep[entry].xAtBottom = edgeX(sweep[entry].edge, bottom, sweep.tame);
}

// Measures the edges from `from` on and sorts them by their bottoms, each edge while it is at hand.
void measureInOrder(Sweep& sweep, Fixed bottom, size_t from) {
    const std::span<EdgeInOrder> order = sweep.order;
    ActiveEdge* const records = sweep.records;
    // Each walk has a loop of its own, with no test in it that comes out the same for every edge.
    const auto walk = [&](size_t begin, size_t end, auto measure) {
        for (size_t i = begin; i < end; ++i) {
            prefetchAhead(records, order, i);
            const uint32_t slot = order[i].slot;
            ActiveEdge& edge = records[slot];
            measure(edge);
            placeNearbyEntry(order, i, {orderKey(edge.xAtBottom, edge), slot});
        }
    };
    const size_t count = order.size();
    walk(0, std::min(from, count), [](ActiveEdge&) {});
    if (sweep.tame) {
        walk(from, count, [&](ActiveEdge& edge) { edge.xAtBottom = edgeX(edge.edge, bottom, true); });
    } else {
        walk(from, count, [&](ActiveEdge& edge) { edge.xAtBottom = edgeX(edge.edge, bottom, false); });
    }
}

struct CrossingSearch {
    Fixed crossing;
    size_t measured;  // the edges measured at the bottom, from the left
};

// How much of the slice lies above the crossing of two neighbours that lie `apart` at its top and `reversed` the other
// way round at its bottom. Edges far longer than the page can lie further apart than a Fixed holds; their share is
// found in floating point.
Fixed shareBeforeCrossing(int64_t apart, int64_t reversed) {
    const int64_t whole = apart + reversed;
    if (whole <= INT32_MAX) return ge_FixDiv(Fixed(apart), Fixed(whole));
    return Fixed(double(apart) * kFixedOne / double(whole));
}

// Measures the edges at `bottom` while it looks for a crossing between neighbours. It stops at the first crossing that
// is `near`, for which the slice comes out the same as for any crossing above it.
CrossingSearch firstCrossing(Sweep& sweep, Fixed bottom, Fixed near) {
    Fixed crossing = bottom;
    size_t i = 0;
    const ActiveEdge* previous = nullptr;
    for (; i < sweep.order.size() && crossing > near; ++i) {
        ActiveEdge& right = sweep[sweep.order[i]];
        right.xAtBottom = edgeX(right.edge, bottom, sweep.tame);
        const ActiveEdge* const left = std::exchange(previous, &right);
        if (!left || right.xAtBottom >= left->xAtBottom) continue;
        const Fixed share =
            shareBeforeCrossing(int64_t(right.x()) - left->x(), int64_t(left->xAtBottom) - right.xAtBottom);
        crossing = std::min(crossing, fixAdd(sweep.y, std::max(ge_FixMul(fixSub(bottom, sweep.y), share), 16)));
    }
    return {crossing, i};
}

// Returns the bottom of the next slice, with the active edges in the order that holds for it.
Fixed chooseSlice(Sweep& sweep) {
    const Fixed event = nextEvent(sweep);
    // Pixels are decided at the bottom of their row, so one cut per row is enough: after it the order at the end of
    // the row stands for the rest of it. This keeps a tangle of edges from costing a slice for every crossing.
    const Fixed rowEnd = fixAdd(withoutFraction(sweep.y), kFixedOne);
    const bool followsCrossing = std::exchange(sweep.atCrossing, false);
    // Any crossing up to `near` cuts the slice alike: short of the event, and within the row or the sweep's own cell.
    const Fixed belowEvent = (event & ~0xFF) - 1;
    const Fixed near = std::min({belowEvent, rowEnd - 1, followsCrossing ? rowEnd : sweep.y | 0xFF});
    const auto [crossing, measured] = firstCrossing(sweep, event, near);
    sweep.inOrder = false;
    // Unless the search stopped at a crossing up to `near`, it has measured every edge.
    if (hasReached(crossing, event)) return event;

    if (crossing < rowEnd && (followsCrossing || sameCell(crossing, sweep.y))) {
        const Fixed bottom = std::min(event, rowEnd);
        // Edges that leave keep the order of the others, so the next slice need only place those that join.
        measureInOrder(sweep, bottom, bottom == event ? measured : 0);
        sweep.inOrder = true;
        return bottom;
    }
    sweep.atCrossing = true;
    measureSlice(sweep, crossing);
    return crossing;
}

void ge_ClearPartnerPending(ActiveEdge& edge) { edge.partner = kNoPartner; }

// What the edge and its partner have bounded since the pair began, down to `y`, where the sweep is.
FillTrapezoid pendingTrapezoid(const PendingTrapezoid& pending, Fixed y) {
    return {pending.yTop, y, pending.left, pending.right};
}

// The sweep has reached the bottom of the last slice that the pair bounded.
bool ge_EmitPendingTrapezoid(const Sweep& sweep, ActiveEdge& edge) {
    if (edge.partner == kNoPartner) return true;
    FillTrapezoid trapezoid = pendingTrapezoid(edge.pending, sweep.y);
    ge_ClearPartnerPending(edge);
    ge_MeetAtTip(trapezoid);
    return sweep.out(trapezoid);
}

// The trapezoids that a pass over the edges completes, held back for a while and then sent in order. In a tangle an
// edge completes one as often as not, and a branch on that would mostly go the wrong way; so the pass stores every
// edge's trapezoid and only counts those that are complete.
class CompletedTrapezoids {
public:
    CompletedTrapezoids(TrapezoidOut out, Fixed y) : out(out), y(y) {}

    void add(const PendingTrapezoid& trapezoid, bool complete) {
        held[count] = trapezoid;
        count += complete;
    }

    // Whether room is left for the trapezoids of one more edge and the one it pairs with.
    bool hasRoom() const { return count + 2 <= held.size(); }

    bool send() {
        const size_t sending = std::exchange(count, 0);
        for (const PendingTrapezoid& pending : std::span(held).first(sending)) {
            FillTrapezoid trapezoid = pendingTrapezoid(pending, y);
            ge_MeetAtTip(trapezoid);
            if (!out(trapezoid)) return false;
        }
        return true;
    }

private:
    TrapezoidOut out;
    Fixed y;  // where the sweep is, the bottom of them all
    std::array<PendingTrapezoid, 64> held;
    size_t count = 0;
};

// `a` where `pick` holds, else `b`. Written out, since the compiler would branch on it.
constexpr Fixed choose(bool pick, Fixed a, Fixed b) { return b ^ ((a ^ b) & -Fixed(pick)); }

// Where the edge that the span beginning at `edge` ends on changes, the trapezoid of the pair so far is complete and a
// new one begins at `y`. Where nothing changed, each field keeps its value.
void setPartner(ActiveEdge& edge, const ActiveEdge* partner, Fixed y, CompletedTrapezoids& completed) {
    const uint32_t id = partner ? partner->id : kNoPartner;
    const bool changed = edge.partner != id;
    completed.add(edge.pending, changed & (edge.partner != kNoPartner));
    edge.partner = id;
    // Without a partner the pending trapezoid is not read again until one is set.
    if (!partner) return;
    PendingTrapezoid& pending = edge.pending;
    pending.yTop = choose(changed, y, pending.yTop);
    pending.left.top = choose(changed, edge.x(), pending.left.top);
    pending.right.top = choose(changed, partner->x(), pending.right.top);
    pending.right.bottom = partner->xAtBottom;
    pending.right.slope = partner->edge.side.slope;
}

// Walks the edges from left to right, summing their directions, and pairs the left and right edges of each span
// inside; inside spans that touch are one span, so no crack can open between them. In the same walk the edges move to
// the bottom of the slice: each takes its x there once the pairing is done with it, and those that end there leave,
// giving their trapezoids after all that the pairing completes.
bool ge_AdvanceActiveEdges(Sweep& sweep, Fixed bottom) {
    CompletedTrapezoids completed(sweep.out, sweep.y);
    // What the walk reads of the sweep is taken in hand first: the records it writes could be the sweep's own fields
    // for all the compiler knows, which would have it read them again at every edge.
    const std::span<EdgeInOrder> order = sweep.order;
    ActiveEdge* const records = sweep.records;
    uint32_t* const freeSlots = sweep.freeSlots;
    const Fixed y = sweep.y;
    const int ruleMask = sweep.ruleMask;
    const bool exteriorFill = sweep.exteriorFill;
    const size_t leaving = sweep.freeCount;
    size_t freeCount = leaving;
    Fixed lowestBottom = INT32_MAX;
    ActiveEdge* left = nullptr;
    int winding = 0;
    size_t kept = 0;
    const size_t count = order.size();
    // The trapezoids are sent between runs of the walk, so that no call within a run makes the compiler keep what the
    // walk holds in memory.
    for (size_t i = 0; i < count;) {
        for (; i < count && completed.hasRoom(); ++i) {
            prefetchAhead(records, order, i);
            const EdgeInOrder entry = order[i];
            ActiveEdge& edge = records[entry.slot];
            winding += edge.edge.direction;
            const bool inside = i + 1 < count && ((winding & ruleMask) != 0) != exteriorFill;
            if (inside && !left) {
                left = &edge;
            } else {
                if (!inside && left) {
                    setPartner(*left, &edge, y, completed);
                    left->x() = left->xAtBottom;
                    left = nullptr;
                }
                setPartner(edge, nullptr, y, completed);
                edge.x() = edge.xAtBottom;
            }
            if (hasReached(bottom, edge.edge.y1)) {
                freeSlots[freeCount++] = entry.slot;
                continue;
            }
            lowestBottom = std::min(lowestBottom, edge.edge.y1);
            order[kept++] = entry;
        }
        if (!completed.send()) return false;
    }
    sweep.freeCount = freeCount;
    sweep.lowestBottom = lowestBottom;
    sweep.order = order.first(kept);
    sweep.y = bottom;
    const std::span<const uint32_t> leavers(freeSlots + leaving, freeSlots + freeCount);
    return std::ranges::all_of(leavers,
                               [&](uint32_t slot) { return ge_EmitPendingTrapezoid(sweep, sweep.records[slot]); });
}

// The slots of records follow the order again, so that the walks over the edges read memory nearly straight through:
// the order changes only a little from one slice to the next.
void layOutInOrder(Sweep& sweep) {
    for (size_t i = 0; i < sweep.order.size(); ++i) {
        sweep.spare[i] = sweep[sweep.order[i]];
        sweep.order[i].slot = uint32_t(i);
    }
    std::swap(sweep.records, sweep.spare);
    sweep.slotsUsed = sweep.order.size();
    sweep.freeCount = 0;
}

// Two edges that do not count, at the ends of the range, bound what lies outside the path.
void addOuterEdges(EdgeTable& table) {
    for (const Fixed x : {INT32_MIN, INT32_MAX}) {
        ge_AddEdge(table, {x, INT32_MIN}, {x, INT32_MAX});
        if (!table.edgeFailed) table.edges.back().direction = 0;
    }
}

// Where the sweep keeps its active edges.
struct SweepRoom {
    ActiveEdge* records;
    EdgeInOrder* order;
    uint32_t* freeSlots;
    ActiveEdge* spare;  // or null
    size_t size;        // edges that each holds
};

constexpr size_t kFewEdges = 16;

struct FewEdges {
    std::array<ActiveEdge, kFewEdges> records;
    std::array<EdgeInOrder, kFewEdges> order;
    std::array<uint32_t, kFewEdges> freeSlots;
};

bool sweepEdges(Sweep sweep, const SweepRoom& room) {
    sweep.records = room.records;
    sweep.spare = room.spare;
    sweep.freeSlots = room.freeSlots;
    sweep.order = {room.order, 0};
    sweep.room = room.size;
    unsigned slices = 0;
    while (!sweep.waiting.empty() || !sweep.order.empty()) {
        ge_ActivateEdges(sweep);
        const Fixed bottom = chooseSlice(sweep);
        if (!ge_AdvanceActiveEdges(sweep, bottom)) return false;
        constexpr unsigned kSlicesPerLayout = 16;
        if (sweep.spare && ++slices % kSlicesPerLayout == 0) layOutInOrder(sweep);
    }
    return true;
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
    ge_SortEdges(table.edges.span());
    const Sweep start = {.edges = table.edges.span(),
                         .waiting = table.edges.span(),
                         .ruleMask = rule == FillRule::evenOdd ? 1 : ~0,
                         .exteriorFill = exteriorFill,
                         .tame = allTame(table.edges.span()),
                         .out = out,
                         .y = table.edges[0].y0};
    // A small path, as most are, is swept in room of its own.
    if (table.edges.size() <= kFewEdges) {
        FewEdges few;
        return sweepEdges(start, {few.records.data(), few.order.data(), few.freeSlots.data(), nullptr, kFewEdges});
    }
    const SweepStorage storage = ge_AllocSortedEdges(table.edges.size());
    return storage.records && sweepEdges(start, {storage.records.data(), storage.order.data(), storage.freeSlots.data(),
                                                 storage.spare.data(), storage.order.size()});
}

bool ge_EdgesOfPath(EdgeTable& table, Path path) {
    if (vector_ExceedsRange(path) && !vector_LimitPathRange(path)) return false;
    ge_PathToEdges(table, path);
    return true;
}

FixedBox ge_EdgeExtent(const EdgeTable& table) {
    FixedBox extent = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const ScanEdge& edge : table.edges.span()) {
        extent.left = std::min({extent.left, edge.side.top, edge.side.bottom});
        extent.right = std::max({extent.right, edge.side.top, edge.side.bottom});
        extent.top = std::min(extent.top, edge.y0);
        extent.bottom = std::max(extent.bottom, edge.y1);
    }
    return extent;
}

bool ge_FillPath(Path path, FillRule rule, bool exteriorFill, TrapezoidOut out) {
    EdgeTable table = ge_NewEdgeTable();
    return ge_EdgesOfPath(table, std::move(path)) && ge_ScanConvert(table, rule, exteriorFill, out);
}

}  // namespace vesk
