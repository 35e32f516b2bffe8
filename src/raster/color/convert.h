// Conversions between the forms in which a stream gives a colour.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/fixed.h"

namespace vesk {

inline float color_FiniteOrZero(float value) { return std::isfinite(value) ? value : 0; }

// 0 to 1 becomes 0 to 255; of anything larger the low byte is kept.
constexpr uint8_t color_RealToByte(float value) { return uint8_t(toInt(value * 255)); }
constexpr float color_ByteToReal(uint8_t value) { return float(value) / 255; }

constexpr uint8_t color_RgbToGray(uint8_t r, uint8_t g, uint8_t b) {
    return color_RealToByte(0.3f * color_ByteToReal(r) + 0.59f * color_ByteToReal(g) + 0.11f * color_ByteToReal(b));
}

// Percentages wrap after 100 and after 200.
constexpr uint8_t color_PercentToByte(uint8_t value) {
    const int percent = value > 200 ? value - 201 : value > 100 ? value - 101 : value;
    return uint8_t(percent * 255 / 100);
}

}  // namespace vesk
