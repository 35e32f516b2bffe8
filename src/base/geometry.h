// Points, boxes and the affine matrix. Device y grows downward.
#pragma once

#include <algorithm>
#include <cmath>

#include "base/fixed.h"

namespace vesk {

template <class T>
struct Point {
    T x, y;
    bool operator==(const Point&) const = default;
};

template <class T>
struct Box {
    T left, top, right, bottom;
    bool operator==(const Box&) const = default;
};

using PixelPoint = Point<int>;
using FixedPoint = Point<Fixed>;
using FloatPoint = Point<float>;
using PixelBox = Box<int>;  // all four sides inclusive, unless its user says otherwise
using FixedBox = Box<Fixed>;
using FloatBox = Box<float>;

// Both saturate.
constexpr FixedPoint operator+(FixedPoint a, FixedPoint b) { return {fixAdd(a.x, b.x), fixAdd(a.y, b.y)}; }
constexpr FixedPoint operator-(FixedPoint a, FixedPoint b) { return {fixSub(a.x, b.x), fixSub(a.y, b.y)}; }
constexpr FixedPoint operator-(FixedPoint a) { return FixedPoint{} - a; }

template <class T>
constexpr Box<T> intersection(const Box<T>& a, const Box<T>& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

template <class T>
constexpr Box<T> enclosing(const Box<T>& a, const Box<T>& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

template <class T>
constexpr Box<T> boxOfCorners(Point<T> a, Point<T> b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// A box whose sides coincide is not empty.
template <class T>
constexpr bool isEmpty(const Box<T>& box) {
    return box.right < box.left || box.bottom < box.top;
}

template <class T>
constexpr bool contains(const Box<T>& outer, const Box<T>& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

constexpr FixedPoint toFixed(FloatPoint point) { return {toFixed(point.x), toFixed(point.y)}; }

constexpr FixedBox toFixed(const FloatBox& box) {
    return {toFixed(box.left), toFixed(box.top), toFixed(box.right), toFixed(box.bottom)};
}

constexpr FixedBox pixelsToFixed(const PixelBox& box) {
    return {pixelsToFixed(box.left), pixelsToFixed(box.top), pixelsToFixed(box.right), pixelsToFixed(box.bottom)};
}

constexpr PixelPoint wholeParts(FixedPoint point) { return {wholePart(point.x), wholePart(point.y)}; }

constexpr PixelBox wholeParts(const FixedBox& box) {
    return {wholePart(box.left), wholePart(box.top), wholePart(box.right), wholePart(box.bottom)};
}

// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct AffineMatrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const AffineMatrix&) const = default;
};

constexpr bool keepsAxes(const AffineMatrix& m) { return (m.b == 0 && m.c == 0) || (m.a == 0 && m.d == 0); }

inline bool vanishesFromMatrix(float element) { return std::fabs(element) <= 0.0001; }

// A quarter turn, to within what rotations made in steps leave over.
inline bool nearlyTurnsAxes(const AffineMatrix& m) { return vanishesFromMatrix(m.a) && vanishesFromMatrix(m.d); }

// Images, patterns and scan lines need a scale with at most a quarter turn.
inline bool nearlyKeepsAxes(const AffineMatrix& m) {
    return (vanishesFromMatrix(m.b) && vanishesFromMatrix(m.c)) || nearlyTurnsAxes(m);
}

}  // namespace vesk
