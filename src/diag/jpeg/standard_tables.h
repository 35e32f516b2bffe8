// The quantisation and Huffman tables of ITU-T T.81, Annex K: first the one for luminance, then that for chrominance.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

#include "diag/jpeg/format.h"

namespace vesk {

constexpr int kStandardTables = 2;

// Row by row.
inline constexpr uint8_t kStandardQuant[kStandardTables][kDctSize] = {
    {16, 11, 10, 16, 24,  40,  51,  61,   //
     12, 12, 14, 19, 26,  58,  60,  55,   //
     14, 13, 16, 24, 40,  57,  69,  56,   //
     14, 17, 22, 29, 51,  87,  80,  62,   //
     18, 22, 37, 56, 68,  109, 103, 77,   //
     24, 35, 55, 64, 81,  104, 113, 92,   //
     49, 64, 78, 87, 103, 121, 120, 101,  //
     72, 92, 95, 98, 112, 100, 103, 99},
    {17, 18, 24, 47, 99, 99, 99, 99,  //
     18, 21, 26, 66, 99, 99, 99, 99,  //
     24, 26, 56, 99, 99, 99, 99, 99,  //
     47, 66, 99, 99, 99, 99, 99, 99,  //
     99, 99, 99, 99, 99, 99, 99, 99,  //
     99, 99, 99, 99, 99, 99, 99, 99,  //
     99, 99, 99, 99, 99, 99, 99, 99,  //
     99, 99, 99, 99, 99, 99, 99, 99},
};

inline constexpr uint8_t kDcCounts[kStandardTables][kLongestCode] = {
    {0, 1, 5, 1, 1, 1, 1, 1, 1},
    {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1},
};

inline constexpr uint8_t kDcSymbols[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

inline constexpr uint8_t kAcCounts[kStandardTables][kLongestCode] = {
    {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 125},
    {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 119},
};

using AcSymbols = std::array<uint8_t, 162>;

// The pairs of a run and a size up to 10 that have no shorter code follow in rising order, with codes of 16 bits.
consteval AcSymbols jpeg_AcSymbols(std::initializer_list<uint8_t> withShortCodes) {
    AcSymbols symbols{};
    auto next = std::ranges::copy(withShortCodes, symbols.begin()).out;
    for (int run = 0; run < 16; ++run) {
        for (int size = 1; size <= 10; ++size) {
            const auto symbol = uint8_t(run << 4 | size);
            if (std::ranges::count(withShortCodes, symbol) == 0) *next++ = symbol;
        }
    }
    return symbols;
}

inline constexpr AcSymbols kAcSymbols[kStandardTables] = {
    jpeg_AcSymbols({0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13,
                    0x51, 0x61, 0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xA1, 0x08, 0x23, 0x42,
                    0xB1, 0xC1, 0x15, 0x52, 0xD1, 0xF0, 0x24, 0x33, 0x62, 0x72, 0x82}),
    jpeg_AcSymbols({0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61,
                    0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xA1, 0xB1, 0xC1, 0x09, 0x23, 0x33,
                    0x52, 0xF0, 0x15, 0x62, 0x72, 0xD1, 0x0A, 0x16, 0x24, 0x34, 0xE1, 0x25, 0xF1}),
};

constexpr HuffmanSource jpeg_StandardDcTable(int number) { return {kDcCounts[number], kDcSymbols}; }
constexpr HuffmanSource jpeg_StandardAcTable(int number) { return {kAcCounts[number], kAcSymbols[number]}; }

}  // namespace vesk
