// One-bit rows: 32-bit words whose bit 31 is the leftmost pixel.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace vesk {

constexpr int wordsForBits(int bits) { return (bits + 31) / 32; }
constexpr bool bitAt(const uint32_t* row, int x) { return row[x >> 5] >> (31 - (x & 31)) & 1; }

// The bits of a span in its first and in its last word. Rows of wider words keep the same order: the highest bit is
// the leftmost pixel.
template <class Word = uint32_t>
struct EdgeMasks {
    Word left, right;
};

template <class Word = uint32_t>
constexpr EdgeMasks<Word> band_EdgeMasks(int x0, int x1) {
    constexpr int kBits = std::numeric_limits<Word>::digits;
    return {Word(~Word(0) >> (x0 & (kBits - 1))), Word(~Word(0) << (kBits - 1 - (x1 & (kBits - 1))))};
}

// Calls visit(word index, mask of the span's bits in it) for the words of x0..x1; needs 0 <= x0 <= x1.
template <class Word = uint32_t, class Visit>
constexpr void forEachSpanWord(int x0, int x1, Visit&& visit) {
    constexpr int kBits = std::numeric_limits<Word>::digits;
    const EdgeMasks<Word> edges = band_EdgeMasks<Word>(x0, x1);
    Word mask = edges.left;
    for (int word = x0 / kBits; word < x1 / kBits; ++word, mask = ~Word(0)) visit(word, mask);
    visit(x1 / kBits, Word(mask & edges.right));
}

constexpr void setBitRun(uint32_t* row, int x0, int x1) {
    forEachSpanWord(x0, x1, [row](int word, uint32_t mask) { row[word] |= mask; });
}

// Calls visit(first, last) for each run of set bits in bitsOf(word index, mask of the span's bits in it).
template <class Word, class Bits, class Visit>
constexpr void forEachRunIn(int x0, int x1, Bits&& bitsOf, Visit&& visit) {
    constexpr int kBits = std::numeric_limits<Word>::digits;
    constexpr Word kLeftmost = Word(1) << (kBits - 1);
    int start = -1;
    forEachSpanWord<Word>(x0, x1, [&](int word, Word mask) {
        const Word bits = bitsOf(word, mask);
        Word changes = bits ^ (bits >> 1 | (start >= 0 ? kLeftmost : 0));
        while (changes != 0) {
            const int bit = std::countl_zero(changes);
            changes ^= kLeftmost >> bit;
            if (start >= 0) visit(start, word * kBits + bit - 1);
            start = start >= 0 ? -1 : word * kBits + bit;
        }
    });
    if (start >= 0) visit(start, x1);
}

// Calls visit(first, last) for each run of set bits within x0..x1; needs 0 <= x0 <= x1.
template <class Visit>
constexpr void forEachBitRun(const uint32_t* row, int x0, int x1, Visit&& visit) {
    forEachRunIn<uint32_t>(
        x0, x1, [row](int word, uint32_t mask) { return row[word] & mask; }, visit);
}

// Calls visit(first, last) for each run of clear bits within x0..x1, and sets all bits of x0..x1.
template <class Word, class Visit>
constexpr void claimBitRun(Word* row, int x0, int x1, Visit&& visit) {
    forEachRunIn<Word>(
        x0, x1,
        [row](int word, Word mask) {
            const Word clear = ~row[word] & mask;
            row[word] |= mask;
            return clear;
        },
        visit);
}

}  // namespace vesk
