// The calibration that a colorimetric colour space brings. It is kept for the job and changes no printed colour.
#pragma once

#include <array>
#include <cstdint>

namespace vesk {

struct Colorimetry {
    std::array<float, 6> chromaticities{};  // x and y of red, green and blue
    std::array<float, 2> whitePoint{};
    std::array<float, 6> minMax{};
    std::array<float, 6> gammaGain{};
    std::array<float, 3> luminance{0.3f, 0.59f, 0.11f};  // the shares of red, green and blue in white
};

inline Colorimetry colorimetry;

// Takes the four arrays from the checked attribute list.
void color_StoreColorimetry();
// Derives the luminances when the chromaticities are those of a plausible display. Always returns 0.
int color_CalibrateRgb();
uint8_t color_CalibratedGray(uint8_t r, uint8_t g, uint8_t b);

}  // namespace vesk
