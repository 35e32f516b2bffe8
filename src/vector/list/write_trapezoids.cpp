#include "vector/list/write_trapezoids.h"

#include "vector/list/write_shapes.h"

namespace vesk {
namespace {

// Gives each row the x values at its bottom. A fill of one row keeps the wider of its two ends; a part of a stroke
// body does not, since its outline already holds all that the row reaches, and wherever the clip cuts it, each row
// takes the same x.
//
// The last row is reached from the first by whole steps of the slope, so that the players, which step between the two,
// give every row the x that any other piece of the same edge gives it. Two fills that share an edge then meet without
// a gap or an overlap, also where one of them ends at the edge's end, whose x is exact while the slope is rounded. Only
// where the steps stray more than a pixel from the bottom, as a slope that has saturated does, is the bottom taken.
//
// It is built up field by field, never copied whole: the caller has mostly just written the piece a field or two at a
// time, and a wide read of what is still on its way to memory in narrower writes must wait for them to arrive.
FillTrapezoid sampledAtRowBottoms(const FillTrapezoid& given) {
    const Fixed restOfTopRow = kFixedOne - fractionPart(given.yTop);
    const int64_t rowsBelow = (int64_t(withoutFraction(given.yBottom)) - withoutFraction(given.yTop)) / kFixedOne - 1;
    const auto sampled = [&](const TrapezoidSide& side) {
        const Fixed first = fixAdd(side.top, ge_FixMulByFraction(restOfTopRow, side.slope));
        const Fixed bottom = fixSub(side.bottom, ge_FixMulByFraction(fractionPart(given.yBottom), side.slope));
        const int64_t stepped = first + rowsBelow * side.slope;
        const bool steps = rowsBelow > 0 && magnitude(stepped - bottom) <= kFixedOne;
        return TrapezoidSide{first, steps ? Fixed(stepped) : bottom, side.slope};
    };
    FillTrapezoid trapezoid = {withoutFraction(given.yTop), fixSub(withoutFraction(given.yBottom), kFixedOne),
                               sampled(given.left), sampled(given.right)};
    // Chosen without a branch (& in place of &&), since in a tangled fill one row or more are alike likely.
    const bool widen = (trapezoid.yTop == trapezoid.yBottom) & (restOfTopRow != kFixedOne) & !writer.strokeTrapMode;
    trapezoid.left.top = widen ? std::min(trapezoid.left.top, given.left.top) : trapezoid.left.top;
    trapezoid.right.top = widen ? std::max(trapezoid.right.top, given.right.top) : trapezoid.right.top;
    return trapezoid;
}

// The left and right x of a row, which the list can hold only from 0 up.
Point<Fixed> spanOfRow(const FillTrapezoid& trapezoid, int row) {
    const Fixed depth = fixSub(pixelsToFixed(row), trapezoid.yTop);
    const Fixed right = sideX(trapezoid.right, depth);
    return {std::max(std::min(sideX(trapezoid.left, depth), right), 0), std::max(right, 0)};
}

[[gnu::always_inline]] inline void addCost(int band, int64_t widths, int64_t rows, int64_t extra) {
    int64_t& cost = displayLists.bands[band].renderCost;
    const int64_t area = wordCeiling(widths) * rows >> 10;
    if (!writer.groupMode) {
        if (!writer.bigStampNoCost) cost += extra + (area < 3 ? 3 : area + rows / 6);
    } else if (ge_CountsCost()) {
        if (dlGroupSize(*writer.bands[band].bandGroupHeader) > 272) cost = 0;
        cost += extra + std::max<int64_t>(area, 3);
    }
}

// A row of a plain fill paints from the rounded left end up to, not including, the rounded right end, so where the two
// round alike it paints nothing. The list holds both ends exactly, from 0 up.
constexpr bool rowPaintsNothing(Fixed left, Fixed right) { return roundedPart(left) >= roundedPart(right); }

// What every band's part of a trapezoid is written with.
struct PartForm {
    std::span<const uint32_t> header;
    uint16_t content;
    int64_t extraCost;
    bool longForm;  // a plain fill, with the fractions of its x values
};

// Writes one band's part of a trapezoid, from row `first` with the x values `top` to row `last` with `bottom`. The
// band has been flagged and prepared.
[[gnu::always_inline]] inline bool writePart(int band, int first, int last, Point<Fixed> top, Point<Fixed> bottom,
                                             const PartForm& form) {
    // The band has been prepared all the same, so that what it says of its content stays as it was.
    if (form.longForm && !writer.strokeTrapMode && first == last && rowPaintsNothing(top.x, top.y)) return true;
    const uint32_t words[] = {
        packHalves(wholePart(top.x), wholePart(top.y)) | (form.longForm && writer.strokeTrapMode ? kStrokeMarkBit : 0),
        packHalves(wholePart(bottom.x), wholePart(bottom.y)), packHalves(first, last), packHalves(top.y, top.x),
        packHalves(bottom.y, bottom.x)};
    addCost(band, wholePart(top.y - top.x) + wholePart(bottom.y - bottom.x), last - first + 1, form.extraCost);
    return ge_AppendTrapezoid(band, form.header, {words, form.longForm ? 5u : 3u});
}

// Both ways in below take this inline, so that a plain fill is written as what it is known to be.
[[gnu::always_inline]] inline bool writeTrapezoid(const FillTrapezoid& given, const PartForm& form) {
    const FillTrapezoid trapezoid = sampledAtRowBottoms(given);
    const int topRow = wholePart(trapezoid.yTop);
    const int bottomRow = wholePart(trapezoid.yBottom);
    const auto ownSpan = [](Fixed left, Fixed right) { return Point<Fixed>{std::max(left, 0), std::max(right, 0)}; };
    const Point<Fixed> ownTop = ownSpan(trapezoid.left.top, trapezoid.right.top);
    const Point<Fixed> ownBottom = ownSpan(trapezoid.left.bottom, trapezoid.right.bottom);
    // Most trapezoids of a tangled fill cover a single row, which no band edge can cut.
    if (topRow == bottomRow) {
        return ge_ForEachBand(topRow, bottomRow, form.content, [&](int band, int, int) {
            return writePart(band, topRow, bottomRow, ownTop, ownBottom, form);
        });
    }

    return ge_ForEachBand(topRow, bottomRow, form.content, [&](int band, int first, int last) {
        const Point<Fixed> top = first == topRow ? ownTop : spanOfRow(trapezoid, first);
        const Point<Fixed> bottom = last == bottomRow ? ownBottom : spanOfRow(trapezoid, last);
        return writePart(band, first, last, top, bottom, form);
    });
}

// The way of every piece of a fill that is written, with nothing of it left to a call that the compiler can avoid. It
// is kept apart from the refusals before it, so that the many pieces that they refuse pay for none of it.
[[gnu::flatten, gnu::noinline]] bool writeFillTrapezoid(const FillTrapezoid& trapezoid) {
    const uint32_t header[] = {markedCommand(DL_TRAPEZOIDS)};
    return writeTrapezoid(trapezoid, {header, kBandHasVector, 0, true});
}

}  // namespace

bool ge_WriteTrapezoid(const FillTrapezoid& given, const TrapezoidOwner& owner) {
    const std::span<const uint32_t> header = owner.header.span();
    return writeTrapezoid(given, {header, owner.content, owner.extraCost, dlOpcode(header[0]) == DL_TRAPEZOIDS});
}

// A part of a stroke body paints its right end, so a narrow one still paints a pixel.
bool ge_FillTrapezoidList(const FillTrapezoid& trapezoid) {
    // In a tangled fill a piece is refused as often as not, so the tests are made first and joined into one branch (|
    // and & in place of || and &&).
    const bool oneRow = staysInOneRow(trapezoid), sliver = isSliver(trapezoid);
    if (oneRow | (sliver & !writer.strokeTrapMode)) return true;
    return writeFillTrapezoid(trapezoid);
}

}  // namespace vesk
