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

// Whether long runs are written with the processor's 32-byte stores, where it has them, and glyph rows with its 32-byte
// shuffles. The tests take both ways.
extern bool wideRows;

// A run of `size` bytes, more than 96 of them, with 32-byte stores.
void fillPixelsWide(uint8_t* out, size_t size, const ColourRun& run);

inline void fillPixels(uint8_t* out, size_t count, const ColourRun& run) {
    const uint8_t* from = run.bytes;
    const size_t size = 3 * count;
    if (count > 32 && wideRows) {
        fillPixelsWide(out, size, run);
    } else if (count > 16) {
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

// `word` holds the byte in each of its eight.
inline void fillByteWord(uint8_t* out, size_t count, uint64_t word) {
    const auto bothEnds = [&]<class Part>(Part part) {
        storeLittle(out, part);
        storeLittle(out + count - sizeof part, part);
    };
    if (count > 16) {
        std::memset(out, uint8_t(word), count);
    } else if (count > 8) {
        bothEnds(word);
    } else if (count > 4) {
        bothEnds(uint32_t(word));
    } else if (count > 2) {
        bothEnds(uint16_t(word));
    } else {
        bothEnds(uint8_t(word));
    }
}

inline void fillBytes(uint8_t* out, size_t count, uint8_t value) {
    fillByteWord(out, count, value * 0x0101010101010101u);
}

// Each store of four bytes runs into the next pixel, so the last pixel is written on its own.
inline void expandGrey(uint8_t* out, const uint8_t* levels, int count) {
    for (int i = 0; i + 1 < count; ++i) storeLittle(out + 3 * i, band_GreyRamp(levels[i]));
    if (count > 0) storeRgb(out + 3 * (count - 1), band_GreyRamp(levels[count - 1]));
}

// Paints rows of a glyph: of each, those of the first `count` pixels whose bit is set, one run of set bits at a time
// with the stores of a plain fill, so that nothing below is read. A row is read 64 pixels at a time, which is all of
// it for most glyphs. What all rows share is worked out once.
struct BitRunFill {
    ColourRun colour;
    uint64_t tagBytes;
    int lastWord;       // of 32 bits, in a row
    uint64_t lastMask;  // the bits of the last 64 that lie within `count`

    BitRunFill(const ColourRun& colour, uint8_t tag, int count)
        : colour(colour),
          tagBytes(tag * 0x0101010101010101u),
          lastWord((count - 1) / 32),
          lastMask(~uint64_t(0) << (63 - (count - 1) % 64)) {}

    // The bits of pixels 64 * pair to 64 * pair + 63, the highest for the first.
    uint64_t bitsOf(const uint32_t* bits, int pair) const {
        const int word = 2 * pair;
        const uint64_t both = uint64_t(bits[word]) << 32 | (word < lastWord ? bits[word + 1] : 0);
        return word + 1 >= lastWord ? both & lastMask : both;
    }

    void runs(uint8_t* rgb, uint8_t* tags, uint64_t left) const {
        while (left != 0) {
            const int first = std::countl_zero(left);
            const int length = std::countl_one(left << first);
            fillPixels(rgb + 3 * first, length, colour);
            fillByteWord(tags + first, length, tagBytes);
            left &= first + length < 64 ? ~uint64_t(0) >> (first + length) : 0;
        }
    }

    void row(uint8_t* rgb, uint8_t* tags, const uint32_t* bits) const {
        for (int pair = 0; 2 * pair <= lastWord; ++pair) runs(rgb + 192 * pair, tags + 64 * pair, bitsOf(bits, pair));
    }
};

// Every pixel D becomes (D & keep) ^ flip.
inline void combinePixels(uint8_t* out, size_t count, const ColourRun& keep, const ColourRun& flip) {
    size_t size = 3 * count;
    for (; size >= 48; size -= 48, out += 48) {
        for (size_t i = 0; i < 48; ++i) out[i] = (out[i] & keep.bytes[i]) ^ flip.bytes[i];
    }
    for (size_t i = 0; i < size; ++i) out[i] = (out[i] & keep.bytes[i]) ^ flip.bytes[i];
}

}  // namespace vesk
