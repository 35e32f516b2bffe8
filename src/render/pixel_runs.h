// The inner loops that write runs of 24-bit pixels.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/rgb.h"

namespace vesk {

// A colour repeated, so that a run takes a few wide stores from the right place in it.
struct ColourRun {
    uint8_t bytes[56];

    explicit ColourRun(Rgb colour) {
        const uint64_t twice = colour | uint64_t(colour) << 24;
        const uint64_t thrice = twice | twice << 48;
        for (size_t at = 0; at <= 48; at += 6) std::memcpy(bytes + at, &thrice, 8);
    }
};

// Covers `size` bytes, from kWidth to twice that, with two stores that may overlap.
template <size_t kWidth>
void storeBothEnds(uint8_t* out, size_t size, const uint8_t* head, const uint8_t* tail) {
    std::memcpy(out, head, kWidth);
    std::memcpy(out + size - kWidth, tail, kWidth);
}

inline void fillPixels(uint8_t* out, size_t count, const ColourRun& run) {
    const uint8_t* from = run.bytes;
    const size_t size = 3 * count;
    if (count > 16) {
        for (size_t at = 0; at + 48 < size; at += 48) std::memcpy(out + at, from, 48);
        std::memcpy(out + size - 48, from, 48);
    } else if (count > 8) {
        storeBothEnds<24>(out, size, from, from);
    } else if (count > 4) {
        storeBothEnds<12>(out, size, from, from);
    } else if (count > 2) {
        storeBothEnds<8>(out, size, from, from + 1);
    } else {
        storeBothEnds<3>(out, size, from, from);
    }
}

inline void fillBytes(uint8_t* out, size_t count, uint8_t value) {
    const uint64_t word = uint64_t(value) * 0x0101010101010101u;
    const auto* from = reinterpret_cast<const uint8_t*>(&word);
    if (count > 16) {
        std::memset(out, value, count);
    } else if (count > 8) {
        storeBothEnds<8>(out, count, from, from);
    } else if (count > 4) {
        storeBothEnds<4>(out, count, from, from);
    } else if (count > 2) {
        storeBothEnds<2>(out, count, from, from);
    } else {
        storeBothEnds<1>(out, count, from, from);
    }
}

// Every pixel D becomes (D & keep) ^ flip.
inline void combinePixels(uint8_t* out, size_t count, const ColourRun& keep, const ColourRun& flip) {
    size_t size = 3 * count;
    for (; size >= 48; size -= 48, out += 48) {
        for (size_t i = 0; i < 48; ++i) out[i] = (out[i] & keep.bytes[i]) ^ flip.bytes[i];
    }
    for (size_t i = 0; i < size; ++i) out[i] = (out[i] & keep.bytes[i]) ^ flip.bytes[i];
}

}  // namespace vesk
