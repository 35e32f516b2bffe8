#include "raster/color/colorimetry.h"

#include <algorithm>

#include "base/attributes.h"
#include "raster/color/convert.h"

namespace vesk {
namespace {

constexpr float kLargestGamma = 3;
constexpr float kLargestGain = 2;

void storeReals(AttributeId id, std::span<float> values, float largestEven = 1, float largestOdd = 1) {
    const Attribute& array = *kernel_Find(id);
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = std::clamp(color_FiniteOrZero(array.real(i)), 0.f, i % 2 == 0 ? largestEven : largestOdd);
    }
}

bool isPlausible(FloatPoint colour, const FloatBox& range) {
    return contains(range, boxOfCorners(colour, colour)) && colour.x + colour.y <= 1.000001f;
}

float doubledArea(FloatPoint a, FloatPoint b, FloatPoint c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

}  // namespace

void color_StoreColorimetry() {
    storeReals(AttributeId::XYChromaticities, colorimetry.chromaticities);
    storeReals(AttributeId::WhitePointReference, colorimetry.whitePoint);
    storeReals(AttributeId::CRGBMinMax, colorimetry.minMax);
    storeReals(AttributeId::GammaGain, colorimetry.gammaGain, kLargestGamma, kLargestGain);
}

int color_CalibrateRgb() {
    const auto& xy = colorimetry.chromaticities;
    const FloatPoint red{xy[0], xy[1]}, green{xy[2], xy[3]}, blue{xy[4], xy[5]};
    const FloatPoint white{colorimetry.whitePoint[0], colorimetry.whitePoint[1]};
    if (isPlausible(red, {0.628f, 0.26f, 0.74f, 0.346f}) && isPlausible(green, {0.2f, 0.57f, 0.28f, 0.72f}) &&
        isPlausible(blue, {0.14f, 0.07f, 0.17f, 0.09f}) && isPlausible(white, {0.3f, 0.3f, 0.45f, 0.41f})) {
        // White is the mixture of the primaries that its barycentric coordinates in their triangle give.
        const float scale = doubledArea(red, green, blue) * white.y;
        colorimetry.luminance = {doubledArea(white, green, blue) * red.y / scale,
                                 doubledArea(red, white, blue) * green.y / scale,
                                 doubledArea(red, green, white) * blue.y / scale};
    }
    return 0;
}

uint8_t color_CalibratedGray(uint8_t r, uint8_t g, uint8_t b) {
    const auto& [red, green, blue] = colorimetry.luminance;
    const float grey = red * color_ByteToReal(r) + green * color_ByteToReal(g) + blue * color_ByteToReal(b);
    return color_RealToByte(std::clamp(grey, 0.f, 1.f));
}

}  // namespace vesk
