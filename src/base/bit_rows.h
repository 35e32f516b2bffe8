// One-bit rows: 32-bit words whose bit 31 is the leftmost pixel.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

namespace vesk {

constexpr int wordsForBits(int bits) { return (bits + 31) / 32; }
constexpr bool bitAt(const uint32_t* row, int x) { return row[x >> 5] >> (31 - (x & 31)) & 1; }

// The bits of a span in its first and in its last word.
struct EdgeMasks {
    uint32_t left, right;
};

constexpr EdgeMasks band_EdgeMasks(int x0, int x1) { return {~0u >> (x0 & 31), ~0u << (31 - (x1 & 31))}; }

// Calls visit(word index, mask of the span's bits in it) for the words of x0..x1; needs 0 <= x0 <= x1.
template <class Visit>
constexpr void forEachSpanWord(int x0, int x1, Visit&& visit) {
    const EdgeMasks edges = band_EdgeMasks(x0, x1);
    uint32_t mask = edges.left;
    for (int word = x0 >> 5; word < x1 >> 5; ++word, mask = ~0u) visit(word, mask);
    visit(x1 >> 5, mask & edges.right);
}

constexpr void setBitRun(uint32_t* row, int x0, int x1) {
    forEachSpanWord(x0, x1, [row](int word, uint32_t mask) { row[word] |= mask; });
}

// Calls visit(first, last) for each run of set bits within x0..x1; needs 0 <= x0 <= x1.
template <class Visit>
constexpr void forEachBitRun(const uint32_t* row, int x0, int x1, Visit&& visit) {
    int start = -1;
    forEachSpanWord(x0, x1, [&](int word, uint32_t mask) {
        const uint32_t bits = row[word] & mask;
        uint32_t changes = bits ^ (bits >> 1 | (start >= 0 ? 0x80000000u : 0));
        while (changes != 0) {
            const int bit = std::countl_zero(changes);
            changes ^= 0x80000000u >> bit;
            if (start >= 0) visit(start, word * 32 + bit - 1);
            start = start >= 0 ? -1 : word * 32 + bit;
        }
    });
    if (start >= 0) visit(start, x1);
}

}  // namespace vesk
