// 16.16 fixed point, and the saturating conversions that keep stream values from overflowing it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vesk {

using Fixed = int32_t;

constexpr Fixed kFixedOne = 0x10000;
constexpr Fixed kFixedHalf = 0x8000;

constexpr int32_t saturate(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// Truncates toward zero and saturates; NaN gives 0. Every float becomes an integer here.
constexpr int32_t toInt(double value) {
    if (value >= INT32_MAX) return INT32_MAX;
    if (value > INT32_MIN) return int32_t(value);
    return value < 0 ? INT32_MIN : 0;
}

constexpr Fixed toFixed(double value) { return toInt(value * kFixedOne); }
constexpr float fixedToFloat(Fixed value) { return float(value) / kFixedOne; }
constexpr Fixed pixelsToFixed(int64_t pixels) { return saturate(pixels * kFixedOne); }

constexpr int wholePart(int64_t fixed) { return int(fixed >> 16); }
constexpr int roundedPart(int64_t fixed) { return wholePart(fixed + kFixedHalf); }
constexpr Fixed fractionPart(Fixed value) { return value & 0xFFFF; }
constexpr Fixed withoutFraction(Fixed value) { return value & ~0xFFFF; }

constexpr Fixed fixAdd(Fixed a, Fixed b) { return saturate(int64_t(a) + b); }
constexpr Fixed fixSub(Fixed a, Fixed b) { return saturate(int64_t(a) - b); }
constexpr Fixed halfway(Fixed a, Fixed b) { return Fixed((int64_t(a) + b) >> 1); }
constexpr int64_t magnitude(int64_t value) { return value < 0 ? -value : value; }

// The remainder that is never negative.
constexpr int floorMod(int64_t value, int period) {
    if (value >= 0 && value < period) return int(value);  // as most are, and without a division
    const int rest = int(value % period);
    return rest < 0 ? rest + period : rest;
}

// The product, rounded with halves away from zero, and not yet brought into range.
constexpr int64_t fixProduct(Fixed a, Fixed b) {
    const int64_t product = int64_t(a) * b;
    // A negative product rounds with one less, so that its halves go away from zero too. The sign is as likely one
    // way as the other, so this takes no branch.
    return (product + kFixedHalf + (product >> 63)) >> 16;
}

// Rounds halves away from zero and saturates.
constexpr Fixed ge_FixMul(Fixed a, Fixed b) { return saturate(fixProduct(a, b)); }

// ge_FixMul where `a` lies from 0 to one, as a fraction of a row does: the product then stays within range, and the
// result is the same without saturating. (Minus one times INT32_MIN would not.)
constexpr Fixed ge_FixMulByFraction(Fixed a, Fixed b) { return Fixed(fixProduct(a, b)); }

// Rounds halves toward zero and saturates; a zero divisor gives the largest value.
constexpr Fixed ge_FixDiv(Fixed a, Fixed b) {
    if (b == 0) return INT32_MAX;
    auto dividend = uint64_t(magnitude(a));
    auto divisor = uint64_t(magnitude(b));
    uint64_t quotient = 0;
    if (dividend < 0x1000000 && divisor >= 0x1000000) {
        // A small value over a large one is divided in two steps, the second without the divisor's low byte.
        quotient = dividend * 256 / divisor * 256;
        dividend = dividend * 256 % divisor;
        divisor >>= 8;
    } else {
        dividend <<= 16;
    }
    quotient += dividend / divisor + (2 * (dividend % divisor) > divisor);
    return saturate((a < 0) != (b < 0) ? -int64_t(quotient) : int64_t(quotient));
}

// As ge_FixDiv, but an overflow of either sign gives the largest value.
constexpr Fixed ge_FixDivRound(Fixed a, Fixed b) {
    const Fixed quotient = ge_FixDiv(a, b);
    return quotient == INT32_MIN ? INT32_MAX : quotient;
}

}  // namespace vesk
