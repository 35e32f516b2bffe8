// SetColorSpace, and the palette that it may bring.
#include <algorithm>

#include "base/attributes.h"
#include "raster/color/color_state.h"
#include "raster/color/colorimetry.h"
#include "raster/color/forms.h"
#include "raster/operators.h"

namespace vesk {
namespace {

constexpr uint8_t kCalibratedSpaceDetail = 121;
constexpr uint8_t kShortPaletteDetail = 137;

template <int kCount>
int hasElements(const Attribute& array) {
    return array.count == kCount ? 1 : error_Set(Error::IllegalArraySize);
}

constexpr AttributeRule kRules[] = {
    {AttributeId::ColorSpace, Types::ubyte, Presence::optional},
    {AttributeId::PaletteData, Types::ubyteArray, Presence::optional},
    {AttributeId::PaletteDepth, Types::ubyte, Presence::optional},
    {AttributeId::ColorimetricColorSpace, Types::ubyte, Presence::optional},
    {AttributeId::XYChromaticities, Types::real32Array, Presence::optional, Subsystem::kernel, hasElements<6>},
    {AttributeId::WhitePointReference, Types::real32Array, Presence::optional, Subsystem::kernel, hasElements<2>},
    {AttributeId::CRGBMinMax, Types::real32Array, Presence::optional, Subsystem::kernel, hasElements<6>},
    {AttributeId::GammaGain, Types::real32Array, Presence::optional, Subsystem::kernel, hasElements<6>},
};

constexpr Form kNamed = formOf(kRules, {AttributeId::ColorSpace});
constexpr Form kPalette = formOf(kRules, {AttributeId::PaletteData, AttributeId::PaletteDepth});
constexpr Form kColorimetric =
    formOf(kRules, {AttributeId::ColorimetricColorSpace, AttributeId::XYChromaticities,
                    AttributeId::WhitePointReference, AttributeId::CRGBMinMax, AttributeId::GammaGain});

int checkSpaceValue(AttributeId id) {
    const auto space = ColorSpace(kernel_Unsigned(id));
    if (space < ColorSpace::grey || space > ColorSpace::standardRgb) {
        return error_Set(Error::IllegalAttributeValue, Subsystem::state);
    }
    if (id == AttributeId::ColorSpace && space == ColorSpace::calibrated) {
        return error_SetDetailed(Error::InternalError, Subsystem::kernel, kCalibratedSpaceDetail);
    }
    return 1;
}

int takeColorimetry(Form form) {
    if ((form & (kColorimetric | kNamed)) != kColorimetric) return error_Set(Error::MissingAttribute, Subsystem::state);
    if (!checkSpaceValue(AttributeId::ColorimetricColorSpace)) return 0;
    color_StoreColorimetry();
    color_CalibrateRgb();
    return 1;
}

int checkPaletteLength(size_t length) {
    if (colorState.baseSpace == ColorSpace::grey) return 1;
    if (length < 3) return error_SetDetailed(Error::InternalError, Subsystem::gsMgr, kShortPaletteDetail);
    return length % 3 == 0 ? 1 : error_Set(Error::IllegalArraySize, Subsystem::gsMgr);
}

int storePalette(std::span<const uint8_t> entries) {
    color_ReleasePalette();
    if (!color_AllocPaletteChunk()) return 0;
    PaletteChunk& palette = *colorState.palette;
    palette.paletteLength = uint16_t(entries.size());
    std::ranges::copy(entries, palette.bytes.begin());
    if (colorState.baseSpace == ColorSpace::invertedRgb) {
        for (size_t red = 0; red < entries.size(); red += 3) palette.bytes[red] = uint8_t(255 - entries[red]);
    }
    return 1;
}

// Puts a palette over the space that has just been set.
int takePalette() {
    if (kernel_Unsigned(AttributeId::PaletteDepth) != kEightBitDepth) {
        return error_Set(Error::IllegalAttributeValue, Subsystem::state);
    }
    const std::span<const uint8_t> entries = kernel_Find(AttributeId::PaletteData)->bytes();
    colorState.paletteComplete = entries.size() <= kMaxPaletteBytes;
    if (entries.empty()) return 1;
    colorState.baseSpace = std::exchange(colorState.colorSpace, ColorSpace::palette);
    return checkPaletteLength(entries.size()) &&
           storePalette(entries.first(std::min(entries.size(), kMaxPaletteBytes)));
}

}  // namespace

int color_AllocPaletteChunk() {
    colorState.palette = Shared<PaletteChunk>::make();
    return colorState.palette ? 1 : error_OutOfMemory();
}

void color_ReleasePalette() { colorState.palette = {}; }

int SetColorSpace() {
    const Form form = color_CheckForm(kRules);
    if (form == 0) return 0;
    if ((form & kColorimetric) != 0 && !takeColorimetry(form)) return 0;
    const bool hasPalette = (form & kPalette) == kPalette;
    const Form spaceForm = hasPalette ? form & ~kPalette : form;
    if (spaceForm != kNamed && spaceForm != kColorimetric) return error_Set(Error::IllegalAttributeCombination);
    const bool named = spaceForm == kNamed;
    if (named && !checkSpaceValue(AttributeId::ColorSpace)) return 0;
    colorState.colorSpace =
        ColorSpace(kernel_Unsigned(named ? AttributeId::ColorSpace : AttributeId::ColorimetricColorSpace));
    colorState.colorSpaceExplicit = named;
    return hasPalette ? takePalette() : 1;
}

}  // namespace vesk
