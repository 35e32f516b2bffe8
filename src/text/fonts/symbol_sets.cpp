#include "text/fonts/symbol_sets.h"

#include <algorithm>
#include <iterator>

namespace vesk {
namespace {

// Bit n stands for font class n.
constexpr uint8_t kAllClasses = 0b111;
constexpr uint8_t kClass0Only = 0b001;
constexpr uint8_t kNoClass = 0;

struct SymbolSetRow {
    uint16_t symbolSet;
    uint8_t classes;
};

constexpr SymbolSetRow SymbolSetSupport[] = {
    {277, kAllClasses},  // 8U
    {14, kAllClasses},   // 0N
    {341, kAllClasses},  // 10U
    {373, kAllClasses},  // 11U
    {405, kAllClasses},  // 12U
    {629, kAllClasses},  // 19U
    {298, kAllClasses},  // 9J
    {234, kAllClasses},  // 7J
    {330, kAllClasses},  // 10J
    {426, kNoClass},     // 13J
    {458, kNoClass},     // 14J
    {202, kAllClasses},  // 6J
    {53, kAllClasses},   // 1U
    {39, kAllClasses},   // 1G
    {21, kAllClasses},   // 0U
    {19, kAllClasses},   // 0S
    {9, kAllClasses},    // 0I
    {83, kAllClasses},   // 2S
    {37, kAllClasses},   // 1E
    {4, kAllClasses},    // 0D
    {38, kAllClasses},   // 1F
    {309, kAllClasses},  // 9U
    {394, kAllClasses},  // 12J
    {565, kAllClasses},  // 17U
    {853, kAllClasses},  // 26U
    {308, kAllClasses},  // 9T
    {293, kAllClasses},  // 9E
    {620, kAllClasses},  // 19L
    {180, kAllClasses},  // 5T
    {78, kAllClasses},   // 2N
    {174, kAllClasses},  // 5N
    {206, kAllClasses},  // 6N
    {269, kAllClasses},  // 8M
    {173, kAllClasses},  // 5M
    {205, kNoClass},     // 6M
    {501, kAllClasses},  // 15U
    {621, kNoClass},     // 19M
    {18540, kNoClass},   // 579L
    {0, kNoClass},       // stands for every set that is not listed
    {114, kClass0Only},  // 3R
    {590, kAllClasses},  // 18N
};

static_assert(SymbolSetSupport[kUnknownSymbolSetRow].symbolSet == 0);

}  // namespace

size_t font_SymbolSetIndex(uint16_t symbolSet) {
    const auto row = std::ranges::find(SymbolSetSupport, symbolSet, &SymbolSetRow::symbolSet);
    return row == std::end(SymbolSetSupport) ? kUnknownSymbolSetRow : size_t(row - SymbolSetSupport);
}

bool font_ClassSupports(uint16_t fontClass, uint16_t symbolSet) {
    return (SymbolSetSupport[font_SymbolSetIndex(symbolSet)].classes >> fontClass & 1) != 0;
}

}  // namespace vesk
