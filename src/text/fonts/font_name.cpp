/*
 * Turns the bytes of a font name into a comparable identity and into message text. font_MakeName
 * walks the elements once to sum the checksum, which equality tests before the bytes. The text
 * functions share formatName, which allocates the exact length first and then writes without
 * further checks.
 */
#include "text/fonts/font_name.h"

#include <charconv>

#include "base/bytes.h"

namespace vesk {
namespace {

constexpr size_t kCharsPerWideUnit = 7;

uint16_t elementAt(const FontName& name, size_t index) {
    return name.nameIsWide ? loadLittle<uint16_t>(&name.bytes[2 * index]) : name.bytes[index];
}

char* writeWideUnit(char* out, uint16_t unit) {
    *out++ = '0';
    *out++ = 'x';
    for (int shift = 12; shift >= 0; shift -= 4) *out++ = "0123456789abcdef"[unit >> shift & 0xF];
    *out++ = ' ';
    return out;
}

ErrorText formatName(const FontName& name, std::string_view ending) {
    const size_t length = name.nameLength();
    // Two wide units with no ending take 2 * 7 = 14 characters.
    ErrorText text = ErrorText::tryAllocate(length * (name.nameIsWide ? kCharsPerWideUnit : 1) + ending.size());
    if (!text) return {};
    char* out = text.data();
    if (name.nameIsWide) {
        for (size_t i = 0; i < length; ++i) out = writeWideUnit(out, elementAt(name, i));
    } else {
        out = std::ranges::copy(name.bytes, out).out;
    }
    std::ranges::copy(ending, out);
    return text;
}

}  // namespace

FontName font_MakeName(std::span<const uint8_t> bytes, bool wide) {
    FontName name{bytes, 0, wide};
    for (size_t i = 0; i < name.nameLength(); ++i) name.nameChecksum += elementAt(name, i);
    return name;
}

FontName font_NameAttribute() {
    // The operator must have checked its attributes before this, since the result is dereferenced
    // untested.
    const Attribute& attribute = *kernel_Find(AttributeId::FontName);
    return font_MakeName(attribute.bytes(), attribute.is(Types::uint16Array));
}

ErrorText font_FormatNameText(const FontName& name) { return formatName(name, ""); }

// Only the bytes are passed on, so nameIsWide falls back to false and a wide name is copied byte
// by byte.
ErrorText font_RawNameText(const FontName& name) { return formatName({name.bytes}, ""); }

ErrorText font_SymbolSetMismatchText(const FontName& name, uint16_t symbolSet) {
    char ending[] = " : 65535";
    // The five digits that a uint16_t can need fit behind the three leading characters; 277 gives
    // " : 277".
    char* end = std::to_chars(ending + 3, std::end(ending), symbolSet).ptr;
    return formatName(name, {ending, end});
}

}  // namespace vesk
