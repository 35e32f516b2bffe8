// The pen in device space, as it follows from the graphics state. Angles are 16.16 radians.
#pragma once

#include <array>

#include "vector/path/flatten.h"
#include "vector/stroke/dash.h"

namespace vesk {

constexpr Fixed kPi = 0x3243F;

// The linear part of a matrix: a, b, c, d.
using FixedMatrix = std::array<Fixed, 4>;

constexpr FixedPoint transformed(FixedPoint v, const FixedMatrix& m) {
    return {fixAdd(ge_FixMul(v.x, m[0]), ge_FixMul(v.y, m[2])), fixAdd(ge_FixMul(v.x, m[1]), ge_FixMul(v.y, m[3]))};
}

// The inverse of the linear part of m; false, with nothing stored, when m has no inverse.
inline bool vector_InvertMatrix(const AffineMatrix& m, FixedMatrix& inverse) {
    const float determinant = m.a * m.d - m.b * m.c;
    if (determinant == 0) return false;
    inverse = {toFixed(m.d / determinant), toFixed(-m.b / determinant), toFixed(-m.c / determinant),
               toFixed(m.a / determinant)};
    return true;
}

struct Pen {
    float strokeWidth = 0;  // in user units
    float deviceScale = 1;
    float widestScale = 1;  // no user unit covers more pixels along either device axis
    bool isotropic = true;
    FixedMatrix ctm{};
    FixedMatrix inverseCtm{};  // only for a pen that is not isotropic
    bool thinPen = false;      // one-pixel lines
    bool solidPen = true;
    bool narrowForBevels = false;   // a bevel join turns into none
    Fixed radiusScale = kFixedOne;  // against the radius of the offset table
    uint16_t miterLimitCache = 0;
    Fixed miterAngle = 0;  // half of the sharpest corner that is mitred
    DashPattern dash;
};

inline Pen pen;

void vector_SetupStroke();

// How far beyond the box of a path its stroke can reach, in pixels.
float vector_PenReach(bool onlyRightAngles);

struct Direction {
    FixedPoint normal;  // half the pen's width, across the segment
    FixedPoint cap;     // the same length, along it
    Fixed angle;
    FixedPoint heading;  // in device space, with 1.0 as its larger part
    double length;       // in the units of the dash pattern
};

// The two points must differ.
Direction vector_PenOffset(FixedPoint from, FixedPoint to);

// Finer than a pixel for a tight curve under a CTM that is far larger than the page matrix.
Fixed vector_CurveFlatness(const Cubic<Fixed>& curve);

}  // namespace vesk
