// The identity of a font name, and its text in errors and warnings.
#pragma once

#include <cstdint>
#include <span>

#include "base/attributes.h"
#include "base/error.h"

namespace vesk {

// A view of a name that somebody else stores. Wide names are little-endian 16-bit units.
struct FontName {
    std::span<const uint8_t> bytes;
    uint32_t nameChecksum = 0;  // the sum of the elements
    bool nameIsWide = false;

    size_t nameLength() const { return nameIsWide ? bytes.size() / 2 : bytes.size(); }
    bool operator==(const FontName& other) const {
        return nameChecksum == other.nameChecksum && nameIsWide == other.nameIsWide &&
               std::ranges::equal(bytes, other.bytes);
    }
};

FontName font_MakeName(std::span<const uint8_t> bytes, bool wide);
// The checked FontName attribute of the running operator.
FontName font_NameAttribute();

// A message can do without its text, so these return an empty one when there is no memory for it.
ErrorText font_FormatNameText(const FontName& name);  // a wide name as "0x0041 0x00e9 "
ErrorText font_RawNameText(const FontName& name);     // the bytes as they came
ErrorText font_SymbolSetMismatchText(const FontName& name, uint16_t symbolSet);

}  // namespace vesk
