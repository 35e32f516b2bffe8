// The bits of a JPEG scan, and the Huffman codes in them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/bytes.h"
#include "diag/jpeg/format.h"

namespace vesk {

// Reading never passes a marker or the end of the input. Zeros are read there, and `count` turns negative.
struct ScanBits {
    const uint8_t* next = nullptr;
    const uint8_t* end = nullptr;
    uint64_t buffer = 0;  // the unread bits from bit 63 down, then zeros
    int count = 0;

    bool overrun() const { return count < 0; }
    uint32_t peek(int bits) const { return uint32_t(buffer >> 32 >> (32 - bits)); }
    void drop(int bits) {
        buffer <<= bits;
        count -= bits;
    }
};

constexpr int kLookAheadBits = 10;
constexpr int kNoSymbol = -1;

struct HuffmanDecodeTable {
    struct ShortCode {
        uint8_t length;  // 0: the code is longer than kLookAheadBits
        uint8_t symbol;
    };

    bool defined = false;
    std::array<ShortCode, 1 << kLookAheadBits> shortCodes;
    // By length: the largest code (-1 without any), and what leads from a code to the index of its symbol.
    std::array<int32_t, kLongestCode + 1> maxCode;
    std::array<int32_t, kLongestCode + 1> codeToIndex;
    std::array<uint8_t, 256> symbols;
};

// False for counts that form no prefix code. The source holds as many symbols as its counts add up to.
bool jpeg_DeriveDecodeTable(const HuffmanSource& source, HuffmanDecodeTable& table);

// Takes the bits by value so that the caller's can stay in registers.
ScanBits jpeg_RefillBytewise(ScanBits bits);
// Moves behind the next marker; false unless it is a restart marker.
bool jpeg_SkipToRestart(ScanBits& bits);
// True when nothing but the rest of the current byte stands before EOI.
bool jpeg_AtEndOfImage(const ScanBits& bits);

// Makes 32 bits ready, enough for a code and its value.
inline void jpeg_RefillInput(ScanBits& bits) {
    if (bits.count >= 32) return;
    if (bits.end - bits.next >= 4 && !bits.overrun()) {
        const uint32_t word = loadBig32(bits.next);
        const bool holdsPrefix = ((word & 0x7F7F7F7F) + 0x01010101) & word & 0x80808080;
        if (!holdsPrefix) {
            bits.buffer |= uint64_t(word) << (32 - bits.count);
            bits.count += 32;
            bits.next += 4;
            return;
        }
    }
    bits = jpeg_RefillBytewise(bits);
}

// Returns the next symbol or kNoSymbol, and leaves the bits of its value ready.
inline int jpeg_HuffDecode(ScanBits& bits, const HuffmanDecodeTable& table) {
    jpeg_RefillInput(bits);
    const HuffmanDecodeTable::ShortCode shortCode = table.shortCodes[bits.peek(kLookAheadBits)];
    if (shortCode.length != 0) [[likely]] {
        bits.drop(shortCode.length);
        return shortCode.symbol;
    }
    for (int length = kLookAheadBits + 1; length <= kLongestCode; ++length) {
        const auto code = int32_t(bits.peek(length));
        if (code > table.maxCode[length]) continue;
        bits.drop(length);
        return table.symbols[code + table.codeToIndex[length]];
    }
    return kNoSymbol;
}

// Reads a value of 0 to 15 bits, which is negative when its first bit is clear.
inline int32_t jpeg_ReadValue(ScanBits& bits, int size) {
    const auto whenNegative = int32_t(int64_t(~bits.buffer) >> 63);
    const auto raw = int32_t(bits.peek(size));
    bits.drop(size);
    return raw - (whenNegative & ((1 << size) - 1));
}

}  // namespace vesk
