// The symbol sets that resident fonts know. A set is named by number * 32 + letter - 64, so 8U is 277.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk {

constexpr uint16_t kSymbolSet19M = 621;
constexpr uint16_t kSymbolSet579L = 18540;
constexpr size_t kUnknownSymbolSetRow = 38;

size_t font_SymbolSetIndex(uint16_t symbolSet);
// fontClass is 0, 1 or 2.
bool font_ClassSupports(uint16_t fontClass, uint16_t symbolSet);

}  // namespace vesk
