// From the band's colours to inks, for the output modes that halftone.
#pragma once

#include <algorithm>
#include <cstddef>

#include "base/geometry.h"
#include "base/rgb.h"

namespace vesk {

// C | M << 8 | Y << 16 | K << 24, the byte order of BandCmykBuffer; 255 is full ink.
using Cmyk = uint32_t;

constexpr int kKeyPlane = 3;  // black

constexpr uint8_t inkLevel(Cmyk inks, int plane) { return uint8_t(inks >> 8 * plane); }

// Black replaces all that the three other inks have in common.
constexpr Cmyk color_RgbToCmyk(Rgb colour) {
    const uint8_t lightest = std::max({uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16)});
    return (band_GreyRamp(lightest) - (colour & kWhite)) | Cmyk(255 - lightest) << 24;
}

// Works backwards, so `cmyk` may be the buffer that holds `rgb`.
void color_RgbToCmykRow(const uint8_t* rgb, uint8_t* cmyk, size_t rowPixels, size_t rows);

// Both convert a box of a band, counted in its rows and with right and bottom exclusive, and clear all inks around it.
void color_RgbToCmykBand(const uint8_t* rgb, uint8_t* cmyk, const PixelBox& box);
void color_RgbToCmykBandCached(const uint8_t* rgb, uint8_t* cmyk, const PixelBox& box);
// After each band that went through the second.
void color_FreeConvertedColours();

}  // namespace vesk
