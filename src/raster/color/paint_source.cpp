// SetPenSource and SetBrushSource.
#include <algorithm>

#include "base/attributes.h"
#include "raster/color/convert.h"
#include "raster/color/forms.h"
#include "raster/color/halftone.h"
#include "raster/operators.h"
#include "vector/state/graphics_state.h"

namespace vesk {
namespace {

using Colour = std::array<uint8_t, 3>;

constexpr Types kComponents = Types::ubyteArray | Types::real32Array;

int hasThreeElements(const Attribute& array) { return array.count == 3 ? 1 : error_Set(Error::IllegalDataLength); }
int hasAtMostThree(const Attribute& array) { return array.count <= 3 ? 1 : error_Set(Error::IllegalAttributeValue); }

// The two lists differ only in the attribute that selects no source. The forms below are made from
// the pen's list but are also compared with forms found through the brush's, so the entries must
// keep the same places in both.
constexpr std::array<AttributeRule, 8> rulesWith(AttributeId nullSource) {
    return {{
        {AttributeId::RGBColor, kComponents, Presence::optional, Subsystem::kernel, hasThreeElements},
        {AttributeId::GrayLevel, Types::ubyte | Types::real32, Presence::optional},
        {nullSource, Types::ubyte, Presence::optional, Subsystem::kernel, kernel_AtMost<0, Subsystem::state>},
        {AttributeId::PatternSelectID, Types::sint16, Presence::optional},
        {AttributeId::PatternOrigin, Types::sint16Xy, Presence::optional},
        {AttributeId::NewDestinationSize, Types::uint16Xy, Presence::optional},
        {AttributeId::PrimaryArray, kComponents, Presence::optional, Subsystem::kernel, hasAtMostThree},
        {AttributeId::PrimaryDepth, Types::ubyte, Presence::optional},
    }};
}

constexpr auto kPenRules = rulesWith(AttributeId::NullPen);
constexpr auto kBrushRules = rulesWith(AttributeId::NullBrush);

constexpr Form kRgb = formOf(kPenRules, {AttributeId::RGBColor});
constexpr Form kGrey = formOf(kPenRules, {AttributeId::GrayLevel});
constexpr Form kNull = formOf(kPenRules, {AttributeId::NullPen});
constexpr Form kPattern = formOf(kPenRules, {AttributeId::PatternSelectID});
constexpr Form kPatternOptions = formOf(kPenRules, {AttributeId::PatternOrigin, AttributeId::NewDestinationSize});
constexpr Form kPrimaries = formOf(kPenRules, {AttributeId::PrimaryArray, AttributeId::PrimaryDepth});

bool isReal(const Attribute& attribute) { return attribute.is(Types::real32 | Types::real32Array); }

// Reads the first `count` elements, bytes or reals from 0 to 1, and leaves the rest of the colour as it is.
int readComponents(const Attribute& attribute, size_t count, Colour& colour) {
    // Bytes need no range check, as each of the 256 values is valid. `count` must not exceed the
    // number of elements, which the rules and the callers see to.
    if (!isReal(attribute)) {
        std::ranges::copy(attribute.bytes().first(count), colour.begin());
        return 1;
    }
    for (size_t i = 0; i < count; ++i) {
        // NaN and infinity read as 0 here, so they pass the range check. A failure at a later
        // element leaves the earlier ones written, but color_SetSource then drops the whole
        // source.
        const float value = color_FiniteOrZero(attribute.real(i));
        if (value < 0 || value > 1) return error_Set(Error::IllegalAttributeValue);
        colour[i] = color_RealToByte(value);
    }
    return 1;
}

int readGrey(PaintSource& source) {
    if (colorState.effectiveSpace() != ColorSpace::grey) return error_Set(Error::ColorSpaceMismatch, Subsystem::state);
    source.kind = SourceKind::grey;
    return readComponents(*kernel_Find(AttributeId::GrayLevel), 1, source.colour);
}

// The grey level that a PrimaryArray stands for when it gives no full colour; `first` is its first element as a byte.
uint8_t primaryLevel(const Attribute& array, ColorSpace space, uint8_t first) {
    if (space == ColorSpace::grey) return array.count == 0 ? 14 : first;
    if (space == ColorSpace::percent) return array.count == 0 ? 219 : uint8_t(255 - color_PercentToByte(first));
    if (array.count == 0) return 6;
    // One element gives 30 percent of its value plus 8/255, so byte 100 gives 100 * 0.3 + 8 = 38.
    // A real is read again from the array, as `first` has already been reduced to a byte. The
    // result is at most 84.5, so it fits a byte.
    const double level = isReal(array) ? color_FiniteOrZero(array.real()) * 0.3 + 8.0 / 255 : (first * 0.3 + 8.0) / 255;
    return uint8_t(toInt(level * 255));
}

int readPrimaries(Colour& colour) {
    if (kernel_Unsigned(AttributeId::PrimaryDepth) != kEightBitDepth) {
        return error_Set(Error::IllegalAttributeValue, Subsystem::state);
    }
    const Attribute& array = *kernel_Find(AttributeId::PrimaryArray);
    const ColorSpace space = colorState.effectiveSpace();
    if (space == ColorSpace::invertedRgb) return error_Set(Error::IllegalAttributeValue);
    const size_t used = std::min<size_t>(array.count, space == ColorSpace::grey ? 1 : 3);
    colour[2] = isReal(array) ? color_RealToByte(9) : 9;  // the blue of an array of two
    if (!readComponents(array, used, colour)) return 0;
    // Two or three elements stand as a colour unless the space is grey, which uses only the first,
    // or percent. Otherwise one level fills all three components. For an empty array colour[0] was
    // not read, and primaryLevel does not look at it.
    if (used < 2 || space == ColorSpace::percent) colour.fill(primaryLevel(array, space, colour[0]));
    return 1;
}

int readSource(Form form, PaintSource& source) {
    if (form == kRgb) return readComponents(*kernel_Find(AttributeId::RGBColor), 3, source.colour);
    if (form == kGrey) return readGrey(source);
    if (form == kPrimaries) return readPrimaries(source.colour);
    if (form == kNull) {
        source.kind = SourceKind::null;
        return 1;
    }
    // The forms above must match exactly, so RGBColor with PatternOrigin is refused. A pattern may
    // bring its origin, its size, both or neither, but PatternOrigin alone leaves 0 after the mask
    // and is refused too.
    if ((form & ~kPatternOptions) != kPattern) return error_Set(Error::IllegalAttributeCombination);
    source.kind = SourceKind::pattern;
    source.pattern = pat_MakePatternRef();
    return bool(source.pattern);
}

int color_SetSource(bool isPen) {
    const Form form = color_CheckForm(isPen ? kPenRules : kBrushRules);
    // Built apart from the state and moved there only when complete, so an error leaves the
    // present pen or brush as it was.
    PaintSource source{.setInColour = colorState.effectiveSpace() != ColorSpace::grey,
                       .matrixSet = colorState.matrixSet};
    if (form == 0 || !readSource(form, source)) return 0;
    (isPen ? colorState.pen : colorState.brush) = std::move(source);
    halftone.htUseBrushSet = true;
    return 1;
}

}  // namespace

int SetPenSource() { return color_SetSource(true); }

int SetBrushSource() {
    if (!color_SetSource(false)) return 0;
    // Must follow the change of brush, and is not reached when that failed.
    rop_UpdateEffective();
    return 1;
}

}  // namespace vesk
