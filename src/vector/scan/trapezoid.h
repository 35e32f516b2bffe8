// The pieces that fills and strokes are cut into, and the outputs that take them.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <span>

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

// The part of a convex outline between two levels that have no vertex between them.
inline FillTrapezoid convexPieceBetween(std::span<const FixedPoint> outline, Fixed top, Fixed bottom) {
    const auto edgeBetween = [&](FixedPoint upper, FixedPoint lower) {
        const TrapezoidSide edge = sideBetween(upper.x, lower.x, fixSub(lower.y, upper.y));
        return sliceOf({upper.y, lower.y, edge, edge}, top, bottom).left;
    };
    FillTrapezoid piece = {top, bottom};
    for (size_t i = 0; i < outline.size(); ++i) {
        const FixedPoint from = outline[i];
        const FixedPoint to = outline[(i + 1) % outline.size()];
        if (from.y <= top && to.y >= bottom) piece.left = edgeBetween(from, to);
        if (to.y <= top && from.y >= bottom) piece.right = edgeBetween(to, from);
    }
    if (int64_t(piece.left.top) + piece.left.bottom > int64_t(piece.right.top) + piece.right.bottom)
        std::swap(piece.left, piece.right);
    return piece;
}

// Cuts a convex outline of up to eight vertices at their levels. The pieces are sampled at the bottom of each row, so
// only those that hold a row's bottom go to `out`; the others would paint nothing.
inline bool forEachConvexPiece(std::span<const FixedPoint> outline, TrapezoidOut out) {
    std::array<Fixed, 8> levels;
    const size_t count = std::min(outline.size(), levels.size());
    std::ranges::transform(outline.first(count), levels.begin(), &FixedPoint::y);
    std::sort(levels.begin(), levels.begin() + count);
    for (size_t i = 1; i < count; ++i) {
        if (wholePart(levels[i - 1]) != wholePart(levels[i]) &&
            !out(convexPieceBetween(outline.first(count), levels[i - 1], levels[i])))
            return false;
    }
    return true;
}

// A convex outline of up to eight vertices in order, in 16.16 units, which lines may cut.
class ConvexOutline {
public:
    ConvexOutline(std::initializer_list<Point<double>> vertices) : count_(std::min(vertices.size(), kRoom)) {
        std::copy_n(vertices.begin(), count_, vertices_.begin());
    }

    // Keeps the part on the side of the line through `through` that `inward` points to.
    void keep(Point<double> through, Point<double> inward) {
        const auto side = [&](Point<double> p) { return (p.x - through.x) * inward.x + (p.y - through.y) * inward.y; };
        std::array<Point<double>, kRoom> kept;
        size_t keptCount = 0;
        for (size_t i = 0; i < count_ && keptCount + 2 <= kRoom; ++i) {
            const Point<double> from = vertices_[i], to = vertices_[(i + 1) % count_];
            const double a = side(from), b = side(to);
            if (a >= 0) kept[keptCount++] = from;
            if ((a >= 0) != (b >= 0)) {
                const double share = a / (a - b);
                kept[keptCount++] = {from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share};
            }
        }
        vertices_ = kept;
        count_ = keptCount;
    }

    // Its pieces between the levels of its vertices, as forEachConvexPiece hands them on.
    bool forEachPiece(TrapezoidOut out) const {
        if (count_ < 3) return true;
        std::array<FixedPoint, kRoom> fixed;
        std::transform(vertices_.begin(), vertices_.begin() + count_, fixed.begin(), [](Point<double> p) {
            return FixedPoint{toInt(std::round(p.x)), toInt(std::round(p.y))};
        });
        return forEachConvexPiece(std::span(fixed).first(count_), out);
    }

private:
    static constexpr size_t kRoom = 8;
    std::array<Point<double>, kRoom> vertices_;
    size_t count_;
};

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
