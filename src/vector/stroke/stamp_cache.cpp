/*
 * Turns the round pen into a one-bit bitmap and draws it wherever the stroker asks for a disc. The
 * first put after a change of pen looks up a stamp by CTM and stroke width. On a miss it flattens
 * a transformed circle to a polygon, scans that into one span per row, and stores the rows plain
 * or packed. Later puts reuse the stamp found until vector_ForgetCurrentStamp is called, so a
 * change of pen without that call keeps drawing the old shape.
 */
#include "vector/stroke/stamp_cache.h"

#include <bit>

#include "base/bit_rows.h"
#include "vector/lifecycle.h"
#include "vector/list/writer.h"
#include "vector/paint/paint_commands.h"
#include "vector/stroke/packed_bitmap.h"
#include "vector/stroke/pen.h"

namespace vesk {
namespace {

constexpr size_t kPackFromWords = 256;
constexpr size_t kBigStampWords = 1400;
// Control distance for a quarter circle of radius one half: 18088 / 32768 is about 0.552 of the
// radius.
constexpr Fixed kControlOffset = 18088;

// The bucket chains own the stamps; `current` only points into one of them, and stays valid until
// vector_FreePenStamps.
struct StampCache {
    std::array<PenStamp*, 1024> buckets{};
    const PenStamp* current = nullptr;  // null also for a pen too fine to have a stamp
    bool roundShape = true;             // `current` must be looked up before its next use
};

StampCache stamps;

// A row of the pen's shape, which is convex.
struct RowSpan {
    // Both ends are inclusive. The inverted start lets the first touched pixel set both, and marks
    // a row never touched as blank.
    int left = INT32_MAX, right = INT32_MIN;
};

// The top ten bits of the hash choose among the 1024 buckets. The head is returned by reference so
// that a new stamp can be linked in through it.
PenStamp*& bucketOf(const PenStamp::Key& key) {
    uint32_t hash = std::bit_cast<uint32_t>(key.strokeWidth);
    for (const Fixed element : key.ctm) hash = (std::rotl(hash, 15) ^ uint32_t(element)) * 0x9E3779B1;
    return stamps.buckets[hash >> 22];
}

// A circle of diameter 1 under the pen's matrix, as a polygon around the origin.
bool flattenOutline(Array<FixedPoint>& polygon) {
    FixedMatrix matrix;
    std::ranges::transform(pen.ctm, matrix.begin(),
                           [](Fixed element) { return toInt(double(element) * pen.strokeWidth); });
    Cubic<Fixed> quarter = {
        {{kFixedHalf, 0}, {kFixedHalf, -kControlOffset}, {kControlOffset, -kFixedHalf}, {0, -kFixedHalf}}};
    bool complete = true;
    for (int turn = 0; turn < 4; ++turn) {
        Cubic<Fixed> curve;
        std::ranges::transform(quarter, curve.begin(), [&](FixedPoint point) { return transformed(point, matrix); });
        vector_FlattenBezier(curve, kFlatness, [&](FixedPoint to) { complete = complete && polygon.push(to); });
        // A quarter turn takes (0.5, 0) to (0, -0.5), where the quarter before ended, so the four
        // curves form one closed outline.
        for (FixedPoint& point : quarter) point = {point.y, -point.x};
    }
    return complete;
}

PixelPoint halfExtents(std::span<const FixedPoint> polygon) {
    Point<int64_t> most{};
    for (const FixedPoint& vertex : polygon)
        most = {std::max(most.x, magnitude(vertex.x)), std::max(most.y, magnitude(vertex.y))};
    // A pen that stays within a pixel of its centre in both directions gets zero extents, which
    // vector_BuildPenStamp takes as no stamp.
    if (most.x < kFixedOne && most.y < kFixedOne) return {};
    return {roundedPart(most.x), roundedPart(most.y)};
}

void scanOutline(std::span<const FixedPoint> polygon, PixelPoint half, std::span<RowSpan> rows) {
    const auto pixelOf = [](FixedPoint vertex) { return PixelPoint{roundedPart(vertex.x), roundedPart(vertex.y)}; };
    const auto touch = [&](int x, int y) {
        RowSpan& row = rows[y + half.y];
        row = {std::min(row.left, x + half.x), std::max(row.right, x + half.x)};
    };
    std::ranges::fill(rows, RowSpan{});
    // Starting from the last vertex closes the polygon.
    PixelPoint from = pixelOf(polygon.back());
    for (const FixedPoint& vertex : polygon) {
        const PixelPoint to = pixelOf(vertex);
        const int direction = to.y < from.y ? -1 : 1;
        // The row of `to` is left to the touch below, so a level edge never enters this loop and
        // never divides by zero.
        for (int y = from.y; y != to.y; y += direction) {
            const float x = float(from.x) + float(to.x - from.x) * float(y - from.y) / float(to.y - from.y);
            touch(toInt(x + std::copysign(0.5f, x)), y);
        }
        touch(to.x, to.y);
        from = to;
    }
}

size_t wordsOf(const PenStamp& stamp) { return size_t(wordsForBits(stamp.width)) * stamp.height; }

size_t packRows(std::span<const RowSpan> rows, int width, std::span<uint8_t> out) {
    RowPacker packer{out};
    // Two buffers take turns, so the runs of the row before stay intact while the next row is
    // added.
    std::array<uint16_t, 2> runs[2];
    for (size_t y = 0; y < rows.size(); ++y) {
        const bool blank = rows[y].right < rows[y].left;
        // A row is a gap and then a run of ink: left 3 and right 7 give {3, 5}. A blank row is a
        // single gap, as wide as the row padded to whole words.
        runs[y % 2] = {uint16_t(blank ? wordsForBits(width) * 32 : rows[y].left),
                       uint16_t(blank ? 0 : rows[y].right - rows[y].left + 1)};
        packer.addRow({runs[y % 2].data(), blank ? 1u : 2u});
    }
    return packer.finish();
}

// A large stamp is packed straight from its spans, and so never exists as a bitmap.
bool storeRows(PenStamp& stamp, std::span<const RowSpan> rows) {
    if (wordsOf(stamp) >= kPackFromWords) {
        // The first pass, with no output, only measures. Packing that would take more bytes than
        // the plain rows is dropped for them, but a failed allocation is not.
        if (const size_t length = packRows(rows, stamp.width, {}); length <= wordsOf(stamp) * 4) {
            stamp.packed = Block<uint8_t>::allocate(length);
            return stamp.packed && packRows(rows, stamp.width, stamp.packed.span()) == length;
        }
    }
    stamp.rows = Block<uint32_t>::zeroed(wordsOf(stamp));
    for (size_t y = 0; stamp.rows && y < rows.size(); ++y) {
        if (rows[y].left <= rows[y].right)
            setBitRun(&stamp.rows[y * wordsForBits(stamp.width)], rows[y].left, rows[y].right);
    }
    return bool(stamp.rows);
}

PenStamp* vector_BuildPenStamp(const PenStamp::Key& key) {
    Array<FixedPoint> polygon;
    if (!flattenOutline(polygon)) return nullptr;
    const PixelPoint half = halfExtents(polygon.span());
    if (half == PixelPoint{}) return nullptr;
    // Odd sizes leave a middle pixel for the centre: half extents of 3 and 2 give 7 by 5.
    PenStamp built = {key, uint16_t(2 * half.x + 1), uint16_t(2 * half.y + 1)};
    const Block<RowSpan> rows = Block<RowSpan>::allocate(built.height);
    if (!rows) return nullptr;
    scanOutline(polygon.span(), half, rows.span());
    PenStamp* stamp = storeRows(built, rows.span()) ? mem_New<PenStamp>() : nullptr;
    if (!stamp) return nullptr;
    *stamp = std::move(built);
    // Linked in only once its rows are complete, so a failure on the way leaves the cache as it
    // was.
    stamp->pNext = std::exchange(bucketOf(key), stamp);
    return stamp;
}

PenStamp* findStamp(const PenStamp::Key& key) {
    PenStamp* stamp = bucketOf(key);
    while (stamp && stamp->key != key) stamp = stamp->pNext;
    return stamp;
}

// The key and the outline both come from the global pen, which must not change in between. Null
// means too fine a pen or too little memory.
const PenStamp* vector_FindPenStamp() {
    const PenStamp::Key key = {pen.ctm, pen.strokeWidth};
    PenStamp* stamp = findStamp(key);
    if (!stamp) stamp = vector_BuildPenStamp(key);
    if (!stamp) return nullptr;
    stamp->inUse = true;
    stamp->pageSerial = writer.dlPageSerial;
    if (wordsOf(*stamp) > kBigStampWords) writer.bigStampNoCost = true;
    return stamp;
}

}  // namespace

void vector_PutStamp(FixedPoint centre, const StampCuts& cuts) {
    // The flag is cleared before the lookup, so a pen that yields no stamp is not tried again at
    // each put.
    if (std::exchange(stamps.roundShape, false)) stamps.current = vector_FindPenStamp();
    if (!stamps.current) return;
    const FixedPoint half = {stamps.current->width * kFixedHalf, stamps.current->height * kFixedHalf};
    // The box runs from the middle of the first pixel to the far edge of the last: width 7 around
    // 10.0 gives 7.0 to 13.5.
    const FixedPoint first = centre - half + FixedPoint{kFixedHalf, kFixedHalf};
    const FixedPoint last = centre + half;
    ge_EmitStamp({first.x, first.y, last.x, last.y}, *stamps.current, cuts);
}

void vector_ForgetCurrentStamp() { stamps.roundShape = true; }

void vector_ClearStampsInUse() {
    for (PenStamp* stamp : stamps.buckets) {
        for (; stamp; stamp = stamp->pNext) stamp->inUse = false;
    }
}

void vector_FreePenStamps() {
    for (PenStamp* first : stamps.buckets) mem_DeleteChain(first);
    // This also drops `current`, which would otherwise point to a freed stamp, and makes the next
    // put look up afresh.
    stamps = {};
}

}  // namespace vesk
