// The pieces that fills and strokes are cut into, and the outputs that take them.
#pragma once

#include "base/geometry.h"

namespace vesk {

// One side of a trapezoid: its x at the top and at the bottom, and its step per row.
struct TrapezoidSide {
    Fixed top, bottom, slope;
};

struct FillTrapezoid {
    Fixed yTop, yBottom;
    TrapezoidSide left, right;

    Fixed leftBound() const { return withoutFraction(std::min(left.top, left.bottom)); }
    Fixed rightBound() const { return withoutFraction(std::max(right.top, right.bottom)); }
    bool isUpright() const { return left.slope == 0 && right.slope == 0; }
    bool hasNoArea() const { return yTop == yBottom || (left.top == right.top && left.bottom == right.bottom); }
    FixedBox uprightBox() const { return {left.top, yTop, right.top, yBottom}; }
};

// A one-pixel line. The upper end comes first; ends on one level are ordered by x.
struct FillSegment {
    FixedPoint from, to;
    Fixed slope;
};

// Each returns false to stop the fill.
using TrapezoidOut = bool (*)(const FillTrapezoid&);
using SegmentOut = bool (*)(const FillSegment&);
using RectOut = bool (*)(const FixedBox&);

struct FillOutputs {
    TrapezoidOut fillTrapezoidOut = nullptr;
    SegmentOut fillSegmentOut = nullptr;
    RectOut fillRectOut = nullptr;
};

// Where the clip operations send their pieces; set by whoever starts a fill.
inline FillOutputs fillOutputs;

constexpr FillTrapezoid trapezoidOfBox(const FixedBox& box) {
    return {box.top, box.bottom, {box.left, box.left, 0}, {box.right, box.right, 0}};
}

constexpr TrapezoidSide sideBetween(Fixed top, Fixed bottom, Fixed height) {
    return {top, bottom, top == bottom || height == 0 ? 0 : ge_FixDiv(fixSub(bottom, top), height)};
}

// The x of a side at `depth` below its top. It stays between the side's ends even where the slope has saturated.
constexpr Fixed sideX(const TrapezoidSide& side, Fixed depth) {
    const Fixed x = fixAdd(side.top, ge_FixMul(depth, side.slope));
    // Which end is the lower is as likely one way as the other. Taking the higher as the end that is not the lower
    // keeps the compiler from branching on it.
    const Fixed low = std::min(side.top, side.bottom);
    const Fixed high = side.top ^ side.bottom ^ low;
    return std::min(std::max(x, low), high);
}

// The part of a trapezoid between two levels within it.
constexpr FillTrapezoid sliceOf(const FillTrapezoid& whole, Fixed yTop, Fixed yBottom) {
    const auto cut = [&](const TrapezoidSide& side) {
        const Fixed bottom = yBottom == whole.yBottom ? side.bottom : sideX(side, fixSub(yBottom, whole.yTop));
        return TrapezoidSide{sideX(side, fixSub(yTop, whole.yTop)), bottom, side.slope};
    };
    return {yTop, yBottom, cut(whole.left), cut(whole.right)};
}

// Where rounding has let the sides cross just above the bottom, they meet halfway instead.
constexpr void ge_MeetAtTip(FillTrapezoid& trapezoid) {
    if (trapezoid.right.bottom >= trapezoid.left.bottom) return;
    const Fixed tip = halfway(trapezoid.left.bottom, trapezoid.right.bottom);
    const Fixed height = fixSub(trapezoid.yBottom, trapezoid.yTop);
    trapezoid.left = sideBetween(trapezoid.left.top, tip, height);
    trapezoid.right = sideBetween(trapezoid.right.top, tip, height);
}

// Coordinates count as equal when they fall into the same 1/256 of a pixel.
constexpr bool sameCell(Fixed a, Fixed b) { return (a ^ b) >> 8 == 0; }
constexpr bool sameCell(FixedPoint a, FixedPoint b) { return sameCell(a.x, b.x) && sameCell(a.y, b.y); }

constexpr bool isThin(Fixed yTop, Fixed yBottom) {
    const auto level = [](int64_t y) { return (y < 0 ? y - kFixedHalf : y + kFixedHalf) >> 8; };
    return level(yTop) >= level(yBottom);
}

}  // namespace vesk
