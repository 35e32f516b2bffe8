// The inner loops that write runs of 24-bit pixels.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/bytes.h"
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
        // Held in registers: through memory, every store could change the colour and it would be loaded again.
        using Chunk [[gnu::vector_size(16)]] = uint8_t;
        Chunk chunks[3];
        std::memcpy(chunks, from, 48);
        for (size_t at = 0; at + 48 < size; at += 48) std::memcpy(out + at, chunks, 48);
        std::memcpy(out + size - 48, chunks, 48);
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

// Each store of four bytes runs into the next pixel, so the last pixel is written on its own.
inline void expandGrey(uint8_t* out, const uint8_t* levels, int count) {
    for (int i = 0; i + 1 < count; ++i) storeLittle(out + 3 * i, band_GreyRamp(levels[i]));
    if (count > 0) storeRgb(out + 3 * (count - 1), band_GreyRamp(levels[count - 1]));
}

// Paints those of the first `count` pixels whose bit is set, one run of set bits at a time with the stores of a plain
// fill, so that nothing below is read.
inline void fillBitRuns(uint8_t* rgb, uint8_t* tags, const uint32_t* bits, int count, const ColourRun& colour,
                        uint8_t tag) {
    for (int x = 0; x < count; x += 32) {
        uint32_t word = *bits++ & (count - x < 32 ? ~(~0u >> (count - x)) : ~0u);
        while (word != 0) {
            const int first = std::countl_zero(word);
            const int length = std::countl_one(word << first);
            fillPixels(rgb + 3 * (x + first), length, colour);
            fillBytes(tags + x + first, length, tag);
            word &= uint32_t(0xFFFFFFFFull >> (first + length));
        }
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
