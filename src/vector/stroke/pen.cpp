/*
 * Derives the pen's measurements from the graphics state and turns the direction of a segment into
 * offsets to the pen's outline. vector_SetupStroke fills the shared pen, which vector_PenReach,
 * vector_PenOffset and vector_CurveFlatness then read, so it has to run before them. The offsets
 * come from a table built at compile time for 0 to 45 degrees, scaled by radiusScale and mirrored
 * into the other directions. Under a CTM that scales its axes unevenly, they are found in user
 * space and then transformed to device space.
 */
#include "vector/stroke/pen.h"

#include "vector/lifecycle.h"
#include "vector/paint/paint_commands.h"
#include "vector/state/graphics_state.h"
#include "vector/stroke/stamp_cache.h"

namespace vesk {
namespace {

constexpr Fixed kTableRadius = 136533;
constexpr Fixed kHalfPi = 0x1921F;
constexpr int kTableSteps = 128;

// A wider pen covers the page just the same, and its offsets would leave the 16.16 range.
constexpr float kWidestPen = 32000;
// Half the width, in pixels, of the narrowest pen that draws bevel joins.
constexpr Fixed kNarrowestBevelled = 0x19000;

// Newton's method, which a constant expression can run; ten steps are ample for the values from 1
// to 2 that the table needs.
constexpr double squareRoot(double square) {
    double root = square;
    for (int i = 0; i < 10; ++i) root = (root + square / root) / 2;
    return root;
}

// Halving the angle first makes the series converge fast.
constexpr double arcTangent(double slope) {
    const double half = slope / (1 + squareRoot(1 + slope * slope));
    double sum = 0;
    double term = half;
    for (int n = 1; n < 40; n += 2, term *= -half * half) sum += term / n;
    return 2 * sum;
}

struct TableEntry {
    FixedPoint offset;
    Fixed angle;
};

// Entry k is the point of the table's circle whose slope is k / 128.
constexpr auto PenOffsetTable = [] {
    std::array<TableEntry, kTableSteps + 1> table{};
    for (int k = 0; k <= kTableSteps; ++k) {
        const double slope = double(k) / kTableSteps;
        const double x = kTableRadius / squareRoot(1 + slope * slope);
        table[k] = {{toInt(x + 0.5), toInt(x * slope + 0.5)}, toInt(arcTangent(slope) * kFixedOne + 0.5)};
    }
    return table;
}();

// Stops the build if a change to the arithmetic above shifts the 45 degree entry.
static_assert(PenOffsetTable.back().offset == FixedPoint{96543, 96543} && PenOffsetTable.back().angle == 51472);

using WideVector = Point<int64_t>;

WideVector toUserSpace(WideVector v) {
    const FixedMatrix& m = pen.inverseCtm;
    const auto part = [&](Fixed ofX, Fixed ofY) {
        return int64_t((double(v.x) * ofX + double(v.y) * ofY) / kFixedOne);
    };
    return {part(m[0], m[2]), part(m[1], m[3])};
}

// The same direction, with 1.0 as its larger part.
FixedPoint alongMajorAxis(WideVector v) {
    while (std::max(magnitude(v.x), magnitude(v.y)) > INT32_MAX) v = {v.x / 256, v.y / 256};
    // Equal parts return early, which also keeps a zero vector from dividing by 0. A vector of (3,
    // -4) gives (0.75, -1.0).
    const auto ax = Fixed(magnitude(v.x));
    const auto ay = Fixed(magnitude(v.y));
    const auto unit = [](int64_t part) { return part < 0 ? -kFixedOne : kFixedOne; };
    if (ax == ay) return {unit(v.x), unit(v.y)};
    return ax > ay ? FixedPoint{unit(v.x), ge_FixDiv(Fixed(v.y), ax)}
                   : FixedPoint{ge_FixDiv(Fixed(v.x), ay), unit(v.y)};
}

Fixed tableAngle(Fixed slope) {
    // The slope runs from 0 to 1.0, so the upper bits pick one of the 129 entries and the low 9
    // bits interpolate toward the next. A slope of 1.0 gives k = 128, which has no next entry.
    const int k = slope >> 9;
    const Fixed below = PenOffsetTable[k].angle;
    return k == kTableSteps ? below : below + ((PenOffsetTable[k + 1].angle - below) * (slope & 0x1FF) >> 9);
}

void measureCtm() {
    const AffineMatrix& m = graphicsState.ctm;
    const float determinant = m.a * m.d - m.b * m.c;
    const float first = m.a * m.a + m.b * m.b;
    const float second = m.c * m.c + m.d * m.d;
    const bool zeroRow = first == 0 || second == 0;
    pen.deviceScale = zeroRow ? std::max({std::fabs(m.a), std::fabs(m.b), std::fabs(m.c), std::fabs(m.d)})
                              : std::sqrt(std::fabs(determinant));
    pen.widestScale = std::max(pen.deviceScale, std::sqrt(std::max(m.a * m.a + m.c * m.c, m.b * m.b + m.d * m.d)));
    // Compares the squared lengths of the two transformed axes: lengths 1 and 1.01 differ by
    // 0.0201 / 2.0201, about 0.01, and count as uneven. A zero determinant counts as isotropic, so
    // the inversion below is not tried on it.
    pen.isotropic = zeroRow || determinant == 0 || std::fabs((first - second) / (first + second)) < 0.001;
    // A CTM whose squares overflow gets a scale of 0, which leaves the pen a device width of 0.
    if (!std::isfinite(pen.widestScale) || !std::isfinite(first + second)) {
        pen.deviceScale = pen.widestScale = 0;
        pen.isotropic = true;
    }
    pen.ctm = {toFixed(m.a), toFixed(m.b), toFixed(m.c), toFixed(m.d)};
    if (!pen.isotropic) vector_InvertMatrix(m, pen.inverseCtm);
}

void measureWidth() {
    const float width = graphicsState.penWidth;
    // At device scale the two finest pens would come out too faint.
    pen.strokeWidth = pen.deviceScale == 1 && (width == 1 || width == 2) ? width + 1 / (2 * width) : width;
    // With a widestScale of 0 the product is 0, so this division is not reached.
    if (pen.strokeWidth * pen.widestScale > kWidestPen) pen.strokeWidth = kWidestPen / pen.widestScale;

    const Fixed deviceHalf = toFixed(pen.strokeWidth * 0.5f * pen.deviceScale);
    // A solid pen of width 0.8 at scale 1 has a half width of 0.4 and is thin; one of width 1,
    // widened to 1.5, has 0.75 and is not.
    pen.thinPen = deviceHalf == 0 || (deviceHalf <= kFixedHalf && pen.solidPen);
    pen.narrowForBevels = pen.isotropic && deviceHalf < kNarrowestBevelled;
    // Within 1/32 pixel of the table's radius, the entries are used unscaled. In the uneven case
    // the scale comes from the user space width, since the CTM is applied to the offsets
    // afterwards.
    const bool tableRadius = pen.isotropic && std::abs(deviceHalf - kTableRadius) <= 0x800;
    pen.radiusScale =
        tableRadius ? kFixedOne : ge_FixDiv(pen.isotropic ? deviceHalf : toFixed(pen.strokeWidth * 0.5f), kTableRadius);
}

}  // namespace

void vector_SetupStroke() {
    // The order matters: measureWidth reads solidPen and the scales from measureCtm, and the dash
    // lengths depend on isotropic.
    pen.solidPen = !dashState.elements;
    measureCtm();
    measureWidth();
    if (!pen.solidPen) vector_SetupDash(pen.dash, dashState, pen.isotropic ? pen.deviceScale : 1);
    if (pen.miterLimitCache != graphicsState.miterLimit) {
        pen.miterLimitCache = graphicsState.miterLimit;
        // Half the angle between two lines at which a miter reaches the limit, rounded to a
        // multiple of 8: a limit of 10 gives 6568.
        pen.miterAngle = (toFixed(std::asin(1.0 / pen.miterLimitCache)) + 4) & ~7;
    }
    vector_ForgetCurrentStamp();
}

float vector_PenReach(bool onlyRightAngles) {
    const bool longCorners = graphicsState.lineJoin == LineJoin::miter && !onlyRightAngles;
    constexpr float roundingAllowance = 2;
    // Takes the whole width where a straight side reaches only half of it. A strokeWidth of 3 at
    // scale 1 with a miter limit of 10 gives 3 * 11 + 2 = 35, or 5 without long corners.
    return pen.strokeWidth * pen.widestScale * float(longCorners ? graphicsState.miterLimit + 1 : 1) +
           roundingAllowance;
}

Direction vector_PenOffset(FixedPoint from, FixedPoint to) {
    const WideVector device = {int64_t(to.x) - from.x, int64_t(to.y) - from.y};
    const WideVector v = pen.isotropic ? device : toUserSpace(device);
    const FixedPoint heading = alongMajorAxis(v);
    const bool steep = magnitude(v.y) >= magnitude(v.x);
    const Fixed slope = std::abs(steep ? heading.x : heading.y);

    // The offset comes from the nearest entry, while the angle is interpolated.
    const FixedPoint entry = PenOffsetTable[(slope + 0x100) >> 9].offset;
    FixedPoint cap = {ge_FixMul(entry.x, pen.radiusScale), ge_FixMul(entry.y, pen.radiusScale)};
    Fixed angle = steep ? kHalfPi - tableAngle(slope) : tableAngle(slope);
    // The table stops at 45 degrees, so a steeper direction is looked up by its inverse slope and
    // mirrored by swapping x and y.
    if (steep) std::swap(cap.x, cap.y);
    if (v.x < 0) {
        cap.x = -cap.x;
        angle = kPi - angle;
    }
    // A y of 0 counts as negative here, so a segment running straight to the left gets the angle
    // -kPi.
    if (v.y <= 0) {
        cap.y = -cap.y;
        angle = -angle;
    }
    const FixedPoint normal = {-cap.y, cap.x};
    // Measured in the same space as the dash lengths: device space for an isotropic pen, user
    // space otherwise.
    const double length = pen.solidPen ? 0 : std::sqrt(double(v.x) * double(v.x) + double(v.y) * double(v.y));
    if (pen.isotropic) return {normal, cap, angle, heading, length};
    return {transformed(normal, pen.ctm), transformed(cap, pen.ctm), angle, alongMajorAxis(device), length};
}

Fixed vector_CurveFlatness(const Cubic<Fixed>& curve) {
    // True when both inner control points lie in the same 32 pixel cell in x and in y; 31.9 and
    // 32.1 are close but fall into different cells.
    const bool tight = ((curve[1].x ^ curve[2].x) | (curve[1].y ^ curve[2].y)) >> 21 == 0;
    if (!tight || pen.strokeWidth == 0) return kFlatness;
    const auto magnified = [](float AffineMatrix::*element) {
        const float base = graphicsState.pageMatrix.*element;
        // Elements that are 0 in the page matrix are skipped, as no ratio can be formed with them.
        return base != 0 && std::fabs(graphicsState.ctm.*element / base) > 5;
    };
    const bool fine = magnified(&AffineMatrix::a) || magnified(&AffineMatrix::b) || magnified(&AffineMatrix::c) ||
                      magnified(&AffineMatrix::d);
    return fine ? kFineFlatness : kFlatness;
}

void vector_ResetRenderCaches() {
    pen = {};
    paintCmds = {};
    vector_FreePenStamps();
}

}  // namespace vesk
