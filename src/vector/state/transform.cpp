/*
 * Maintains the matrix that takes user coordinates to pixels, and a second one for text. The
 * session's units give a base scale, which is combined with the page orientation to form the
 * default. Scale, rotation and origin operators then act in user space, ahead of the matrix
 * already there, so their order matters. The text matrix follows scales and rotations but not
 * origins, and quarter turns are counted apart while it is inactive.
 */
#include "vector/state/transform.h"

#include <optional>

#include "base/attributes.h"
#include "base/job_record.h"
#include "base/page.h"
#include "vector/lifecycle.h"
#include "vector/operators.h"
#include "vector/state/graphics_state.h"

namespace vesk {
namespace {

constexpr int kHardwareMargin = 95;
constexpr double kDegree = 3.1415926 / 180;

// Keeps a coordinate that lies just below a whole pixel from becoming that pixel when it is rounded to a float.
float nudged(float first, float second, float translation) {
    // Summed in double, so that the true whole part is still known after the rounding to float.
    const double exact = double(first) + double(second) + double(translation);
    const auto rounded = float(exact);
    // Also lets a NaN through unchanged, as it fails both comparisons.
    if (!(rounded >= 1 && rounded < 100000)) return rounded;
    const float step = rounded < 10 ? 1e-6f : rounded < 100 ? 1e-5f : rounded < 10000 ? 0.001f : 0.01f;
    // In this range both truncate to what an int holds, with no need to saturate.
    return int(rounded + step) != int(exact) ? rounded - step : rounded;
}

// The raster has 600 pixels to the inch, which is 25.4 millimetres or 254 tenths. A session of 300
// units per inch gets 2 pixels per unit.
float pixelsPerUnit(float unitsPerMeasure) {
    switch (session.sessionMeasure) {
        case Measure::inch: return 600 / unitsPerMeasure;
        case Measure::millimetre: return float(600 / (unitsPerMeasure * 25.4));
        default: return 600 / (unitsPerMeasure * 254);
    }
}

// Discards scale, rotation and origin but reads pageBaseMatrix, which must be set by then.
void resetToPageDefault() {
    GraphicsState& state = graphicsState;
    const float sx = state.pageBaseMatrix.a;
    const float sy = state.pageBaseMatrix.d;
    const auto width = float(page.sheetWidth);
    const auto height = float(page.sheetHeight);
    // Each orientation puts the user origin at another corner of the sheet. For orientation 1, x
    // runs up from the bottom edge, as the pixel row is height - sx * x, and y runs to the right.
    const AffineMatrix byOrientation[] = {
        {sx, 0, 0, sy, 0, 0}, {0, -sx, sy, 0, 0, height}, {-sx, 0, 0, -sy, width, height}, {0, sx, -sy, 0, width, 0}};
    // A rotated feed adds three quarter turns, so orientation 1 then uses the first matrix.
    state.ctm = byOrientation[(page.pageOrientation + (page.rotatedFeed ? 3 : 0)) % 4];
    state.pageMatrix = {sy, 0, 0, sy, 0, 0};
    state.pageQuarterTurns = 0;
    page.currentOrientation = page.pageOrientation;
}

// The translation stays, so scaling happens about the current user origin.
void scale(AffineMatrix& m, FloatPoint by) { m = {m.a * by.x, m.b * by.x, m.c * by.y, m.d * by.y, m.tx, m.ty}; }

// Swaps and negates the axes exactly, without the rounding of sine and cosine. Four turns restore
// the matrix and zero turns leave it alone.
void turnByQuarters(AffineMatrix& m, int quarters) {
    while (quarters-- > 0) m = {-m.c, -m.d, m.a, m.b, m.tx, m.ty};
}

void turnByDegrees(AffineMatrix& m, int degrees) {
    const auto sine = float(std::sin(degrees * kDegree));
    const auto cosine = float(std::cos(degrees * kDegree));
    m = {m.a * cosine - m.c * sine,
         m.b * cosine - m.d * sine,
         m.c * cosine + m.a * sine,
         m.d * cosine + m.b * sine,
         m.tx,
         m.ty};
}

// Converts a count of units per `measure` into units per session measure. With a session in
// inches, 10 units per millimetre become 254 units per inch.
float inSessionMeasure(float units, Measure measure) {
    switch (session.sessionMeasure) {
        case Measure::inch:
            return measure == Measure::inch         ? units
                   : measure == Measure::millimetre ? float(units * 25.4)
                                                    : units * 254;
        case Measure::millimetre:
            return measure == Measure::inch ? float(units / 25.4) : measure == Measure::millimetre ? units : units * 10;
        default: return measure == Measure::inch ? units / 254 : measure == Measure::millimetre ? units / 10 : units;
    }
}

std::optional<FloatPoint> givenScale() {
    const FloatPoint factors = kernel_RealXy(AttributeId::PageScale);
    if (factors.x > 32767 || factors.y > 32767) return {};
    return factors;
}

std::optional<FloatPoint> scaleOfUnits() {
    const auto measure = Measure(kernel_Unsigned(AttributeId::Measure));
    const FloatPoint units = kernel_RealXy(AttributeId::UnitsPerMeasure);
    // Excluding zero keeps the divisions below defined, and a NaN fails the comparison as well.
    const auto legal = [](float count) { return count > 0 && count <= 65535; };
    if (measure > Measure::tenthOfMillimetre || !legal(units.x) || !legal(units.y)) return {};
    // The old density over the new one. Going from 600 to 300 units per inch gives a factor of 2,
    // so each unit covers twice the distance.
    return FloatPoint{session.sessionUnitsPerMeasure[0] / inSessionMeasure(units.x, measure),
                      session.sessionUnitsPerMeasure[1] / inSessionMeasure(units.y, measure)};
}

// A left or top margin above zero opens that side fully. The right and bottom sides move only for
// margins above 95, and end two hardware margins short of the page size but not below 0.
void widenPrintableArea() {
    const PageMargins margins = printJobInfo.pageMargins;
    PixelBox& box = page.pageClipBox;
    if (margins.left > 0) box.left = 0;
    if (margins.top > 0) box.top = 0;
    if (margins.right > kHardwareMargin) box.right = std::max(page.width - 2 * kHardwareMargin, 0);
    if (margins.bottom > kHardwareMargin) box.bottom = std::max(page.height - 2 * kHardwareMargin, 0);
}

// A signed origin is given from the edge of the paper, and the raster starts inside the hardware margin.
PixelPoint hardwareMarginShift() {
    static constexpr PixelPoint byOrientation[2][4] = {{{-1, -1}, {0, -1}, {0, 0}, {-1, 0}},
                                                       {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}}};
    const PixelPoint shift = byOrientation[page.rotatedFeed][page.pageOrientation];
    // A reversed page moves one more margin back on both axes, so the entry {0, -1} yields -95 and
    // -190.
    const int reversed = printJobInfo.reverseMode == 2 && page.requestedOrientation > 1;
    return {(shift.x - reversed) * kHardwareMargin, (shift.y - reversed) * kHardwareMargin};
}

}  // namespace

FloatPoint state_TransformPoint(FloatPoint user) {
    const AffineMatrix& m = graphicsState.ctm;
    return {nudged(m.a * user.x, m.c * user.y, m.tx), nudged(m.b * user.x, m.d * user.y, m.ty)};
}

// Leaves out the translation, as fits a distance or a move, and does no nudging.
FloatPoint state_TransformVector(FloatPoint user) {
    const AffineMatrix& m = graphicsState.ctm;
    return {m.a * user.x + m.c * user.y, m.b * user.x + m.d * user.y};
}

void state_SetPageDefaultTransform() {
    const auto [unitsX, unitsY] = session.sessionUnitsPerMeasure;
    // Must precede resetToPageDefault, which takes its scale from here.
    graphicsState.pageBaseMatrix = {pixelsPerUnit(unitsX), 0, 0, pixelsPerUnit(unitsY), 0, 0};
    graphicsState.pageMatrixActive = unitsX != unitsY;
    graphicsState.charTransformOrder = {};
    resetToPageDefault();
}

int SetPageDefaultCTM() {
    if (!kernel_CheckNoAttributes()) return 0;
    page.resolutionCode = kResolution600;
    graphicsState.pageMatrixActive = false;
    resetToPageDefault();
    return 1;
}

int SetPageScale() {
    static constexpr AttributeRule rules[] = {
        {AttributeId::PageScale, Types::ubyteXy | Types::uint16Xy | Types::real32Xy, Presence::optional},
        {AttributeId::Measure, Types::ubyte, Presence::optional},
        {AttributeId::UnitsPerMeasure, Types::uint16Xy | Types::real32Xy, Presence::optional},
    };
    if (!kernel_CheckAttributes(rules)) return 0;
    const bool byFactors = kernel_Has(AttributeId::PageScale);
    const int unitAttributes = kernel_Has(AttributeId::Measure) + kernel_Has(AttributeId::UnitsPerMeasure);
    if (byFactors && unitAttributes > 0) return error_Set(Error::IllegalAttributeCombination);
    // Measure and UnitsPerMeasure are only accepted together; one alone counts as a missing
    // attribute.
    if (!byFactors && unitAttributes < 2) return error_Set(Error::MissingAttribute);

    const std::optional<FloatPoint> factors = byFactors ? givenScale() : scaleOfUnits();
    // Refused before either matrix has changed, so they cannot drift apart.
    if (!factors) return error_Set(Error::IllegalAttributeValue, Subsystem::state);
    graphicsState.pageMatrixActive = true;
    scale(graphicsState.ctm, *factors);
    scale(graphicsState.pageMatrix, *factors);
    return 1;
}

int SetPageRotation() {
    const Attribute* angle = kernel_SoleAttribute(AttributeId::PageAngle, Types::uint16 | Types::sint16);
    if (!angle) return 0;
    if (std::abs(angle->integer()) > 360) return error_Set(Error::IllegalAttributeValue, Subsystem::state);

    // pageMatrix turns the other way, since glyph space has its y axis pointing up.
    GraphicsState& state = graphicsState;
    // Brings the angle into 0 to 359: -90 becomes 270, and 360 becomes 0.
    const int degrees = floorMod(angle->integer(), 360);
    if (degrees % 90 != 0) {
        turnByDegrees(state.ctm, degrees);
        turnByDegrees(state.pageMatrix, 360 - degrees);
        state.pageMatrixActive = true;
        // An oblique angle has no quarter-turn orientation, so this falls back to that of the
        // page.
        page.currentOrientation = page.pageOrientation;
        return 1;
    }
    const int quarters = degrees / 90;
    turnByQuarters(state.ctm, quarters);
    // From orientation 3, a turn of 270 degrees gives (3 + 3) % 4 = 2.
    page.currentOrientation = uint8_t((page.currentOrientation + quarters) % 4);
    if (state.pageMatrixActive) {
        // The opposite turn is expressed as the remaining quarters, since turnByQuarters takes no
        // negative count.
        turnByQuarters(state.pageMatrix, 4 - quarters);
    } else {
        // The sum is not reduced here. Wrapping at 256 does no harm to its remainder by 4.
        state.pageQuarterTurns = uint8_t(state.pageQuarterTurns + quarters);
    }
    return 1;
}

int SetPageOrigin() {
    const Attribute* origin = kernel_SoleAttribute(AttributeId::PageOrigin, Types::point);
    if (!origin) return 0;
    PixelPoint shift{};
    if (origin->is(Types::sint16Xy)) {
        // The count rises only at the end, so the first origin on a page does not widen the area.
        if (page.pageOriginCount > 0 && printJobInfo.widenPrintable != 0) widenPrintableArea();
        shift = hardwareMarginShift();
    }
    // The shift passes through the current matrix, so earlier scales and rotations apply to it. At
    // 2 pixels per unit, unrotated, an unsigned origin of (100, 50) adds 200 and 100 to the
    // translation, and repeated origins add up.
    const FloatPoint move =
        state_TransformVector({float(origin->integer(0) + shift.x), float(origin->integer(1) + shift.y)});
    graphicsState.ctm.tx += move.x;
    graphicsState.ctm.ty += move.y;
    ++page.pageOriginCount;
    return 1;
}

}  // namespace vesk
