// Cuts cubic Bezier curves into straight pieces.
#pragma once

#include <array>

#include "base/geometry.h"
#include "vector/path/path.h"

namespace vesk {

template <class T>
using Cubic = std::array<Point<T>, 4>;

constexpr Fixed kFlatness = kFixedOne;
constexpr Fixed kFineFlatness = toFixed(0.2);

constexpr double halfway(double a, double b) { return (a + b) / 2; }

// Both control points lie within the tolerance of the chord, measured along the chord's minor axis.
template <class T>
bool isFlat(const Cubic<T>& curve, double tolerance) {
    const double dx = double(curve[3].x) - curve[0].x;
    const double dy = double(curve[3].y) - curve[0].y;
    const double major = std::max(std::fabs(dx), std::fabs(dy));
    if (major == 0) return curve[1] == curve[0] && curve[2] == curve[0];
    const double limit = tolerance * major / (std::is_same_v<T, Fixed> && major <= 15 ? 2 : 1);
    const auto isNear = [&](Point<T> control) {
        return std::fabs((double(control.x) - curve[0].x) * dy - (double(control.y) - curve[0].y) * dx) <= limit;
    };
    return isNear(curve[1]) && isNear(curve[2]);
}

// Leaves the first half in `curve` and returns the second.
template <class T>
Cubic<T> splitCurve(Cubic<T>& curve) {
    const auto mid = [](Point<T> a, Point<T> b) { return Point<T>{halfway(a.x, b.x), halfway(a.y, b.y)}; };
    const Point<T> first = mid(curve[0], curve[1]);
    const Point<T> between = mid(curve[1], curve[2]);
    const Point<T> last = mid(curve[2], curve[3]);
    const Point<T> before = mid(first, between);
    const Point<T> after = mid(between, last);
    const Cubic<T> second = {mid(before, after), after, last, curve[3]};
    curve = {curve[0], first, before, second[0]};
    return second;
}

// Halves the curve until isDone(piece) holds, and calls lineTo(end) for each piece in order.
template <class T, class IsDone, class LineTo>
void subdivideCurve(Cubic<T> curve, IsDone&& isDone, LineTo&& lineTo) {
    const auto allShare = [&](T Point<T>::*axis) {
        return std::ranges::all_of(curve, [&](const Point<T>& point) { return point.*axis == curve[0].*axis; });
    };
    if (allShare(&Point<T>::x) || allShare(&Point<T>::y)) return lineTo(curve[3]);
    std::array<Cubic<T>, 198> waiting;
    for (size_t depth = 0;; curve = waiting[--depth]) {
        while (!isDone(curve)) {
            if (depth == waiting.size()) return;
            waiting[depth++] = splitCurve(curve);
        }
        lineTo(curve[3]);
        if (depth == 0) return;
    }
}

template <class LineTo>
void vector_FlattenBezier(const Cubic<Fixed>& curve, Fixed flatness, LineTo&& lineTo) {
    subdivideCurve(
        curve, [flatness](const Cubic<Fixed>& piece) { return isFlat(piece, flatness); }, lineTo);
}

constexpr bool isCurve(PointKind kind) { return kind == PointKind::bezier || kind == PointKind::arc; }

// The curve whose first control point is points[index].
inline Cubic<Fixed> curveAt(std::span<const PathPoint> points, size_t index) {
    return {toFixed(points[index - 1].at), toFixed(points[index].at), toFixed(points[index + 1].at),
            toFixed(points[index + 2].at)};
}

}  // namespace vesk
