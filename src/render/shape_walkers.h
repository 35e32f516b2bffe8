// The geometry of the display list's shapes. Each walker calls paint(y, x0, x1) for the rows of its shape that lie
// within limits.top..limits.bottom. Both ends are inclusive; a span may be empty or reach beyond the limits, and it is
// the painter that cuts it.
#pragma once

#include <array>
#include <cstdlib>
#include <utility>

#include "base/geometry.h"
#include "vector/list/dl_format.h"

namespace vesk {

// An edge in 16.16, wide enough that stepping it cannot overflow.
struct Edge {
    int64_t x;  // at `row`
    int64_t step;
    int row;

    int64_t at(int y) const { return x + (y - row) * step; }
};

inline Edge edgeBetween(PixelPoint from, PixelPoint to) {
    return {int64_t(from.x) * kFixedOne, stepOver(int64_t(to.x - from.x) * kFixedOne, to.y - from.y), from.y};
}

// A group's box is that of the geometry; rounding and the widening of strokes can paint a little beyond it.
constexpr PixelBox band_GroupWindow(const PixelBox& box, const PixelBox& limits) {
    constexpr int allowance = 2;
    return intersection(limits,
                        {box.left - allowance, box.top - allowance, box.right + allowance, box.bottom + allowance});
}

// Right and bottom are exclusive.
template <class Paint>
void band_WalkRect(PixelPoint topLeft, PixelPoint end, const PixelBox& limits, Paint&& paint) {
    const int last = std::min(end.y - 1, limits.bottom);
    for (int y = std::max(topLeft.y, limits.top); y <= last; ++y) paint(y, topLeft.x, end.x - 1);
}

// `from` is the upper end.
template <class Paint>
void band_WalkLine(PixelPoint from, PixelPoint to, const PixelBox& limits, Paint&& paint) {
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    const int top = std::max(from.y, limits.top);
    const int bottom = std::min(to.y, limits.bottom);
    if (top > bottom) return;
    if (dy == 0) return paint(top, std::min(from.x, to.x), std::max(from.x, to.x));

    const bool steep = std::abs(dx) <= dy;
    const float slope = steep ? float(dx) / float(dy) : float(dy) / float(dx);
    const float intercept = steep ? float(from.x) - float(from.y) * slope : float(from.y) - float(from.x) * slope;
    const auto across = [&](int along) { return int(slope * float(along) + intercept + 0.5f); };
    if (steep) {
        for (int y = top; y <= bottom; ++y) paint(y, across(y), across(y));
        return;
    }
    // Start a row early, which is certain to be before the first pixel of the top row.
    const int direction = dx < 0 ? -1 : 1;
    int x = from.x + int(int64_t(std::max(top - 1 - from.y, 0)) * dx / dy);
    for (int y = top - 1; y <= bottom && x != to.x + direction; ++y) {
        const int start = x;
        while (x != to.x + direction && across(x) <= y) x += direction;
        if (y >= top && x != start) paint(y, std::min(start, x - direction), std::max(start, x - direction));
    }
}

// Calls row(y, left, right) with both edges in 16.16.
template <class Row>
void band_WalkTrapezoidEdges(const DlTrapezoid& t, const PixelBox& limits, Row&& row) {
    const int rows = t.bottomRow - t.topRow;
    const Edge left = {t.leftTop, stepOver(int64_t(t.leftBottom) - t.leftTop, rows), t.topRow};
    const Edge right = {t.rightTop, stepOver(int64_t(t.rightBottom) - t.rightTop, rows), t.topRow};
    const int last = std::min(t.bottomRow, limits.bottom);
    for (int y = std::max(t.topRow, limits.top); y <= last; ++y) row(y, left.at(y), right.at(y));
}

// A long trapezoid; only a part of a stroke includes its right end.
template <class Paint>
void band_WalkTrapezoid(const DlTrapezoid& trapezoid, const PixelBox& limits, Paint&& paint) {
    band_WalkTrapezoidEdges(trapezoid, limits, [&](int y, int64_t left, int64_t right) {
        paint(y, roundedPart(left), roundedPart(right) - !trapezoid.strokeMark);
    });
}

// A short trapezoid, which cuts a glyph or a stamp.
template <class Paint>
void band_WalkMaskTrapezoid(const DlTrapezoid& t, const PixelBox& limits, Paint&& paint) {
    DlTrapezoid stepped = t;
    if (t.bottomRow == t.topRow + 1) stepped.bottomRow = t.topRow;  // both rows are exact
    band_WalkTrapezoidEdges(stepped, limits, [&](int y, int64_t left, int64_t right) {
        if (y != t.bottomRow) paint(y, wholePart(left), wholePart(right));
    });
    if (t.bottomRow >= limits.top && t.bottomRow <= limits.bottom)
        paint(t.bottomRow, wholePart(t.leftBottom), wholePart(t.rightBottom));
}

struct Triangle {
    PixelPoint top, right, left;  // the edge to `right` is the right one
};

template <class Paint>
void band_WalkTriangle(const Triangle& triangle, const PixelBox& limits, Paint&& paint) {
    const auto [top, right, left] = triangle;
    const PixelPoint middle = right.y <= left.y ? right : left;
    const PixelPoint bottom = right.y <= left.y ? left : right;
    const Edge whole = edgeBetween(top, bottom);
    const Edge upper = edgeBetween(top, middle);
    const Edge lower = edgeBetween(middle, bottom);
    const int last = std::min(bottom.y - 1, limits.bottom);
    for (int y = std::max(top.y, limits.top); y <= last; ++y) {
        const int one = wholePart(whole.at(y));
        const int other = wholePart((y < middle.y ? upper : lower).at(y));
        paint(y, std::min(one, other), std::max(one, other));
    }
    if (bottom.y < limits.top || bottom.y > limits.bottom) return;
    PixelBox ends = boxOfCorners(bottom, middle.y == bottom.y ? middle : bottom);
    if (top.y == bottom.y) ends = enclosing(ends, boxOfCorners(top, top));
    paint(bottom.y, ends.left, ends.right);
}

// Both edges point down from the top corner, the first one less far.
struct Parallelogram {
    FixedPoint corner, first, second;

    // A nearly level first edge makes it a strip along the second.
    bool isStrip() const { return first.y < kStripRise; }
    int topRow() const { return wholePart(corner.y); }
    int bottomRow() const { return wholePart(int64_t(corner.y) + first.y + second.y); }
    int64_t bottomX() const { return int64_t(corner.x) + first.x + second.x; }
};

// Two edges of a parallelogram, from its top corner over a side corner to its bottom corner.
struct ParallelogramSide {
    Point<int64_t> top, bend, bottom;
    Edge upper, lower;  // taken back to the top of their first rows

    ParallelogramSide(FixedPoint corner, FixedPoint edge, Fixed step, FixedPoint nextEdge, Fixed nextStep)
        : top{corner.x, corner.y},
          bend{top.x + edge.x, top.y + edge.y},
          bottom{bend.x + nextEdge.x, bend.y + nextEdge.y},
          upper(edgeFrom(top, step)),
          lower(edgeFrom(bend, nextStep)) {}

    static Edge edgeFrom(Point<int64_t> start, Fixed step) {
        return {start.x - ge_FixMul(Fixed(start.y & 0xFFFF), step), step, wholePart(start.y)};
    }

    // The x at the top of a row below the first.
    int64_t at(int y) const { return y <= lower.row ? upper.at(y) : lower.at(y); }
};

// Each row covers all that the outline reaches within it.
template <class Paint>
void band_WalkOutline(const Parallelogram& shape, const PixelBox& limits, Paint&& paint) {
    const Fixed firstStep = ge_FixDiv(shape.first.x, shape.first.y);
    const Fixed secondStep = ge_FixDiv(shape.second.x, shape.second.y);
    ParallelogramSide left(shape.corner, shape.first, firstStep, shape.second, secondStep);
    ParallelogramSide right(shape.corner, shape.second, secondStep, shape.first, firstStep);
    if (firstStep > secondStep) std::swap(left, right);

    const int topRow = shape.topRow();
    const int bottomRow = shape.bottomRow();
    const int first = std::max(topRow, limits.top);
    int64_t leftAbove = first == topRow ? shape.corner.x : left.at(first);
    int64_t rightAbove = first == topRow ? shape.corner.x : right.at(first);
    for (int y = first; y <= std::min(bottomRow, limits.bottom); ++y) {
        const int64_t leftBelow = y == bottomRow ? left.bottom.x : left.at(y + 1);
        const int64_t rightBelow = y == bottomRow ? right.bottom.x : right.at(y + 1);
        const int64_t from = std::min({leftAbove, leftBelow, y == left.lower.row ? left.bend.x : leftAbove});
        const int64_t to = std::max({rightAbove, rightBelow, y == right.lower.row ? right.bend.x : rightAbove});
        paint(y, wholePart(from), wholePart(to));
        leftAbove = leftBelow;
        rightAbove = rightBelow;
    }
}

// The columns that a strip may touch: those of its corners and one more on either side.
struct StripBounds {
    int low, high;

    explicit StripBounds(const Parallelogram& shape) {
        const int64_t x = shape.corner.x;
        const auto [least, most] = std::minmax({x, x + shape.first.x, x + shape.second.x, shape.bottomX()});
        low = std::max(wholePart(least) - 1, 0);
        high = wholePart(most) + 1;
    }
};

// A strip of up to three rows: a half, a whole and a half.
template <class Paint>
void band_WalkFlatStrip(const Parallelogram& shape, const PixelBox& limits, Paint&& paint) {
    const auto [low, high] = StripBounds(shape);
    const int middle = (low + high) >> 1;
    for (int y = std::max(shape.topRow(), limits.top); y <= std::min(shape.bottomRow(), limits.bottom); ++y) {
        const bool isTop = y == shape.topRow();
        paint(y, !isTop && y == shape.bottomRow() ? middle : low, isTop ? middle : high);
    }
}

// The spans of a longer strip. Each depends on the two before it.
class StripRows {
public:
    struct Span {
        int start, end;
    };

    explicit StripRows(const Parallelogram& shape)
        : shape_(shape), bounds_(shape), step_(ge_FixDiv(shape.second.x, shape.second.y)) {
        const int64_t near = shape.corner.x - int64_t(ge_FixMul(fractionPart(shape.corner.y), step_));
        const int64_t far = near + shape.first.x - ge_FixMul(shape.first.y, step_);
        farIsRight_ = far > near;
        left_ = {std::min(near, far), step_, shape.topRow()};
        right_ = {std::max(near, far), step_, shape.topRow()};
    }

    // Rows must be asked for in order.
    Span next(int y) {
        Span span = y == left_.row ? topSpan() : y == shape_.bottomRow() ? bottomSpan() : middleSpan(y);
        span = {std::max(span.start, bounds_.low), std::min(span.end, bounds_.high)};
        if (span.start > span.end) span.start = span.end = span.end < bounds_.low ? span.start : span.end;
        if (step_ > 0) span.start = std::min(span.start, twoAbove_.end);
        if (step_ <= 0) span.end = std::max(span.end, twoAbove_.start);
        twoAbove_ = std::exchange(above_, span);
        return span;
    }

private:
    Span topSpan() const {
        const int64_t firstEnd = int64_t(shape_.corner.x) + shape_.first.x;
        const int edge = wholePart(farIsRight_ ? left_.x : right_.x);
        const int middle = wholePart(((farIsRight_ ? left_.x : right_.x) + firstEnd) >> 1);
        return farIsRight_ ? Span{edge, std::max(edge, middle)} : Span{std::min(edge, middle), edge};
    }

    Span middleSpan(int y) const {
        Span span = {std::min(wholePart(left_.at(y)), above_.end), wholePart(right_.at(y))};
        if (y != shape_.bottomRow() - 1) return span;
        const bool bothEnds = shape_.bottomRow() - left_.row == 3;
        if ((step_ > 0 || bothEnds) && bounds_.high - span.end > 5) span.end = bounds_.high;
        if ((step_ <= 0 || bothEnds) && span.start - bounds_.low > 5) span.start = bounds_.low;
        return span;
    }

    Span bottomSpan() const {
        const int corner = wholePart(shape_.bottomX());
        if (!farIsRight_) return {std::min(corner, (above_.start + corner) >> 1), corner};
        const int start = step_ < 0 && corner > above_.start ? (corner + above_.start) >> 1 : corner;
        return {start, std::max(start, (above_.end + corner) >> 1)};
    }

    Parallelogram shape_;
    StripBounds bounds_;
    Fixed step_;
    bool farIsRight_;
    Edge left_, right_;
    Span above_ = {INT32_MIN / 2, INT32_MAX / 2};
    Span twoAbove_ = above_;
};

// A band takes up the walk a few rows above its top, so the spans continue those of the band before without a seam.
template <class Paint>
void band_WalkStrip(const Parallelogram& shape, const PixelBox& limits, Paint&& paint) {
    constexpr int kRunUp = 4;
    if (shape.bottomRow() - shape.topRow() < 3) return band_WalkFlatStrip(shape, limits, paint);
    StripRows rows(shape);
    for (int y = std::max(shape.topRow(), limits.top - kRunUp); y <= std::min(shape.bottomRow(), limits.bottom); ++y) {
        const auto [start, end] = rows.next(y);
        if (y >= limits.top) paint(y, start, end);
    }
}

template <class Paint>
void band_WalkParallelogram(const Parallelogram& shape, const PixelBox& limits, Paint&& paint) {
    shape.isStrip() ? band_WalkStrip(shape, limits, paint) : band_WalkOutline(shape, limits, paint);
}

}  // namespace vesk
