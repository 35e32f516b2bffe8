// A 24-bit colour in a 32-bit word: R | G << 8 | B << 16, the byte order of the band raster.
#pragma once

#include <cstdint>

namespace vesk {

using Rgb = uint32_t;

constexpr Rgb kWhite = 0xFFFFFF;

constexpr Rgb band_GreyRamp(uint8_t level) { return level * 0x010101u; }
constexpr Rgb loadRgb(const uint8_t* bytes) { return Rgb(bytes[0] | bytes[1] << 8 | bytes[2] << 16); }

constexpr void storeRgb(uint8_t* bytes, Rgb colour) {
    bytes[0] = uint8_t(colour);
    bytes[1] = uint8_t(colour >> 8);
    bytes[2] = uint8_t(colour >> 16);
}

}  // namespace vesk
