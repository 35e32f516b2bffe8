// The inner loops that write runs of 24-bit pixels.
#pragma once

#include <algorithm>
#include <array>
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

// For each byte of a one-bit row, its eight pixels as byte masks: 24 for the colours, then 8 for the tags.
alignas(32) inline constexpr auto kStencilMasks = [] {
    std::array<std::array<uint8_t, 32>, 256> masks{};
    for (size_t bits = 0; bits < 256; ++bits) {
        for (size_t i = 0; i < 32; ++i) masks[bits][i] = bits << (i < 24 ? i / 3 : i - 24) & 0x80 ? 0xFF : 0;
    }
    return masks;
}();

template <class Word>
void blend(uint8_t* out, const void* value, const uint8_t* mask) {
    const Word below = loadLittle<Word>(out);
    storeLittle(out, below ^ ((below ^ loadLittle<Word>(value)) & loadLittle<Word>(mask)));
}

// Paints those of the first `count` pixels whose bit is set, eight at a time and without a branch on the bits, which
// in small glyphs follow no pattern that a processor could predict. Up to seven pixels beyond are written back as they
// were.
inline void stencilPixels(uint8_t* rgb, uint8_t* tags, const uint32_t* bits, int count, const ColourRun& colour,
                          uint8_t tag) {
    using Wide [[gnu::vector_size(16)]] = uint64_t;
    const uint64_t tagWord = uint64_t(tag) * 0x0101010101010101;
    for (; count > 0; count -= 32) {
        uint32_t word = *bits++ & (count < 32 ? ~(~0u >> count) : ~0u);
        for (int x = 0; x < std::min(count, 32); x += 8, word <<= 8, rgb += 24, tags += 8) {
            const uint8_t* masks = kStencilMasks[word >> 24].data();
            blend<Wide>(rgb, colour.bytes, masks);
            blend<uint64_t>(rgb + 16, colour.bytes + 16, masks + 16);
            blend<uint64_t>(tags, &tagWord, masks + 24);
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
