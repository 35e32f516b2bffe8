/*
 * Computes the matrix that takes the current font's glyphs to the page and leaves it in textState.
 * Scalable fonts need two steps, text_FontScaleMatrix and then text_CharMatrix, which multiplies
 * the first result in place. Bitmap fonts use text_BitmapMatrix alone, which also sets the
 * charQuadrant that the glyph builder reads.
 */
#include "text/glyph_matrix.h"

#include <cmath>

#include "base/page.h"
#include "text/fonts/font_record.h"
#include "text/text_state.h"
#include "vector/state/graphics_state.h"

namespace vesk {
namespace {

constexpr float kSizeStepsPerInch = 1152;
constexpr float kSecondGroupUnitsPerEm = 8782;
constexpr double kPi = 3.1415926;

// Entry n is the matrix of n * 90 degrees, in the same form that rotation computes.
constexpr GlyphMatrix kQuarterTurns[] = {{1, 0, 0, 1}, {0, 1, -1, 0}, {-1, 0, 0, -1}, {0, -1, 1, 0}};

// Points are row vectors, so the first argument acts first; swapping the two changes the result.
GlyphMatrix concatenate(const GlyphMatrix& first, const GlyphMatrix& then) {
    return {first.a * then.a + first.b * then.c, first.a * then.b + first.b * then.d,
            first.c * then.a + first.d * then.c, first.c * then.b + first.d * then.d};
}

GlyphMatrix rotation(float degrees) {
    for (size_t quarters = 0; quarters < std::size(kQuarterTurns); ++quarters) {
        // The rounded kPi would leave small residues where these four angles need exact zeros.
        // Other angles, 360 and -90 among them, are computed.
        if (degrees == float(90 * quarters)) return kQuarterTurns[quarters];
    }
    const double radians = degrees * kPi / 180;
    const auto cosine = float(std::cos(radians));
    const auto sine = float(std::sin(radians));
    return {cosine, sine, -sine, cosine};
}

GlyphMatrix matrixOf(CharTransform step) {
    switch (step) {
        case CharTransform::angle: return rotation(graphicsState.charAngle);
        case CharTransform::scale: return {graphicsState.charScaleX, 0, 0, graphicsState.charScaleY};
        case CharTransform::shear: return {1, graphicsState.charShearY, graphicsState.charShearX, 1};
        default: return {};
    }
}

// The quarter turns of the page that pageMatrix does not hold.
uint32_t turnsBesidePageMatrix() {
    // The sum can exceed 3: turns of 1 and 2 with a rotated feed give 6, which callers reduce
    // modulo 4 to 2.
    return uint32_t(graphicsState.pageQuarterTurns + page.pageOrientation + (page.rotatedFeed ? 3 : 0));
}

uint32_t quadrantOf(const AffineMatrix& m) {
    if (m.a > 0) return 0;
    if (m.a < 0) return 2;
    return m.b > 0 ? 1 : 3;
}

bool hasCharTransform(const GraphicsState& state) {
    return state.charAngle != 0 || state.charScaleX != 1 || state.charScaleY != 1 || state.charShearX != 0 ||
           state.charShearY != 0;
}

}  // namespace

void text_FontScaleMatrix() {
    const uint16_t kind = graphicsState.fontKind;
    if (!font_IsScalableKind(kind)) return;
    const int32_t steps = toInt(graphicsState.charSize * kSizeStepsPerInch / 600);
    // Rounds the size to whole steps: 10 becomes 19.2, then 19 steps, then about 9.896. A size too
    // small for one step is kept as it is, so the scale does not collapse to zero.
    const float size = steps != 0 ? float(steps) * 600 / kSizeStepsPerInch : graphicsState.charSize;
    const float scale = kind & kFontSecondGroup ? size * kFixedOne / kSecondGroupUnitsPerEm : 8 * size;
    textState.glyphMatrix = {scale, 0, 0, scale};
}

void text_CharMatrix() {
    textState.charTransform = {};
    for (const CharTransform step : graphicsState.charTransformOrder) {
        textState.charTransform = concatenate(textState.charTransform, matrixOf(step));
    }
    const AffineMatrix& m = graphicsState.pageMatrix;
    const GlyphMatrix onPage = concatenate(textState.glyphMatrix, {m.a, m.b, m.c, m.d});
    const GlyphMatrix transformed = concatenate(onPage, textState.charTransform);
    // Size, page matrix, character transform and remaining turns apply in this order. A second
    // call without text_FontScaleMatrix before it would apply them twice.
    textState.glyphMatrix = concatenate(transformed, kQuarterTurns[turnsBesidePageMatrix() % 4]);
}

int text_BitmapMatrix() {
    if (hasCharTransform(graphicsState)) return error_Set(Error::IllegalFontData, Subsystem::text);
    const uint32_t pageTurns = quadrantOf(graphicsState.pageMatrix) + turnsBesidePageMatrix();
    // The unsigned difference may wrap, which does no harm modulo 4: 0 - 1 gives 3.
    textState.charQuadrant = (pageTurns - graphicsState.currentFont->orientation) % 4;
    const GlyphMatrix& turn = kQuarterTurns[textState.charQuadrant];
    // A font with neither resolution flag counts as 300 dpi and is doubled.
    const float scale = graphicsState.fontKind & (kFont600Dpi | kFont1200Dpi) ? 1 : 2;
    textState.glyphMatrix = {turn.a * scale, turn.b * scale, turn.c * scale, turn.d * scale};
    return 1;
}

}  // namespace vesk
