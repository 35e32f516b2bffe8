/*
 * Captures a raster pattern for a pen or brush at the moment of selection. pat_MakePatternRef
 * finds the pattern, shares its pixels and adds the palette, origin, size and axis directions then
 * in force, so later changes to that state do not alter the reference. pat_SameExpansion later
 * tells whether two references give the same colours, trying cheap comparisons before it goes
 * through the pixels.
 */
#include "raster/pattern/pattern_ref.h"

#include "base/attributes.h"
#include "base/hash_index.h"
#include "raster/color/color_state.h"
#include "raster/color/convert.h"
#include "vector/state/graphics_state.h"

namespace vesk {
namespace {

constexpr uint8_t kObliqueAxesDetail = 22;

float signOf(float value) { return value > 0 ? 1.f : value < 0 ? -1.f : 0.f; }

// What rounding has left in the vanishing pair of elements must not count as a direction.
AffineMatrix axesOf(const AffineMatrix& m) {
    const float tx = color_FiniteOrZero(m.tx), ty = color_FiniteOrZero(m.ty);
    // The pair with the larger sum decides, so a = 0.0001, b = 1, c = -1, d = 0 becomes the turned
    // matrix 0, 1, -1, 0. Scale is dropped because destinationSize is already in device pixels.
    const bool turned = std::fabs(m.b) + std::fabs(m.c) > std::fabs(m.a) + std::fabs(m.d);
    return turned ? AffineMatrix{0, signOf(m.b), signOf(m.c), 0, tx, ty}
                  : AffineMatrix{signOf(m.a), 0, 0, signOf(m.d), tx, ty};
}

std::span<const uint8_t> paletteOf(const PatternRef& ref) {
    return ref.palette ? ref.palette->span() : std::span<const uint8_t>();
}

int takePalette(PatternRef& ref) {
    RowFormat expansion = ref.data->format;
    if (!expansion.indexed) return 1;
    // The entry size follows the colour space of the selection, not that of the download. A
    // four-bit pattern needs 16 palette bytes in grey and 48 in colour, so bytesPerPixel must be
    // set before this call.
    expansion.bytesPerPixel = ref.bytesPerPixel;
    ref.palette = colorState.palette;
    if (!colorState.paletteComplete) return error_Set(Error::ImagePaletteMismatch, Subsystem::image);
    return img_CheckPaletteSize(expansion);
}

bool samePixels(const PatternData& a, const PatternData& b) {
    if (&a == &b) return true;
    if (a.hash != b.hash || a.height != b.height || a.format.width != b.format.width) return false;
    for (int y = 0; y < a.height; ++y) {
        // Two rows that were not received are equal without a look at their bytes; one that was
        // not received also equals a received row of zeros.
        if ((a.slotOfRow[y] != 0 || b.slotOfRow[y] != 0) && !std::ranges::equal(a.row(y), b.row(y))) return false;
    }
    // Patterns of the same width may still differ in samples per pixel. When neither has received
    // a row, the loop compares nothing and this test alone tells them apart.
    return a.rowBytes() == b.rowBytes();
}

int fillRef(PatternRef& ref) {
    if (!nearlyKeepsAxes(graphicsState.ctm)) {
        return error_SetDetailed(Error::InternalError, Subsystem::image, kObliqueAxesDetail);
    }
    const RasterPattern* pattern = pat_SelectPattern(kernel_Signed(AttributeId::PatternSelectID));
    if (!pattern) return error_Set(Error::RasterPatternUndefined, Subsystem::patMgr);
    ref.data = pattern->data;
    ref.bytesPerPixel = colorState.effectiveSpace() == ColorSpace::grey ? 1 : 3;
    if (!takePalette(ref)) return 0;
    if (kernel_Has(AttributeId::PatternOrigin)) ref.origin = kernel_IntegerXy(AttributeId::PatternOrigin);
    ref.destinationSize = kernel_Has(AttributeId::NewDestinationSize)
                              ? kernel_IntegerXy(AttributeId::NewDestinationSize)
                              : pattern->destinationSize;
    ref.axes = axesOf(graphicsState.ctm);
    // The hash leaves out placement and bytesPerPixel; the tile's own hash and comparison take
    // care of those.
    ref.hash = hashBytes(ref.data->hash, paletteOf(ref));
    return 1;
}

}  // namespace

Shared<PatternRef> pat_MakePatternRef() {
    const auto ref = Shared<PatternRef>::make();
    if (!ref) error_OutOfMemory();
    // A reference that could not be filled completely is dropped here, so the caller gets either a
    // whole one or null.
    return ref && fillRef(*ref) ? ref : Shared<PatternRef>();
}

bool pat_SameExpansion(const PatternRef& a, const PatternRef& b) {
    return a.bytesPerPixel == b.bytesPerPixel &&
           (a.palette == b.palette || std::ranges::equal(paletteOf(a), paletteOf(b))) && samePixels(*a.data, *b.data);
}

}  // namespace vesk
