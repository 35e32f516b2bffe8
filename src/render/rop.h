// Raster operations. A ROP3 code is the truth table of its result: bit 4 P + 2 S + D.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "vector/list/dl_format.h"

namespace vesk {

// Bitwise, so it serves bytes, pixels and plane words alike. With a constant code it folds to a few instructions.
template <class Word>
constexpr Word rop_Apply(uint8_t code, Word p, Word s, Word d) {
    const auto bit = [code](int index) { return Word(-(code >> index & 1)); };
    const auto choose = [](Word by, Word ifSet, Word ifClear) { return Word(ifClear ^ (by & (ifSet ^ ifClear))); };
    const auto withS = [&](int from) {
        return choose(s, choose(d, bit(from + 3), bit(from + 2)), choose(d, bit(from + 1), bit(from)));
    };
    return choose(p, withS(4), withS(0));
}

inline constexpr auto rop_NoDestList = [] {
    std::array<uint8_t, 16> codes{};
    size_t count = 0;
    for (int code = 0; code < 256; ++code) {
        if (rop_IgnoresDest(uint8_t(code))) codes[count++] = uint8_t(code);
    }
    return codes;
}();

using RopFunction = uint32_t (*)(uint32_t source, uint32_t destination);

// The 256 ROP3 codes; the 16 of source and destination; the 4 of the first argument; the 16 binary operations of the
// pattern and the first argument.
using RopTable = std::array<RopFunction, 292>;

constexpr uint8_t rop_CodeOfEntry(size_t entry) {
    if (entry < 256) return uint8_t(entry);
    if (entry < 272) return uint8_t((entry - 256) * 0x11);
    if (entry < 276) return std::array<uint8_t, 4>{0x00, 0x33, 0xCC, 0xFF}[entry - 272];
    return rop_NoDestList[entry - 276];
}

template <const uint32_t& kPattern, uint8_t kCode>
uint32_t rop_Rop3(uint32_t source, uint32_t destination) {
    return rop_Apply(kCode, kPattern, source, destination);
}

// A table whose functions take their pattern operand from the given variable.
template <const uint32_t& kPattern>
constexpr RopTable rop_MakeTable() {
    return []<size_t... kEntry>(std::index_sequence<kEntry...>) {
        return RopTable{rop_Rop3<kPattern, rop_CodeOfEntry(kEntry)>...};
    }
    (std::make_index_sequence<std::tuple_size_v<RopTable>>());
}

inline uint32_t rop_PatternA = 0;
extern const RopTable rop_TableA;

}  // namespace vesk
