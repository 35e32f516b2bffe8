// The characters of downloaded fonts: reading, storing and finding them.
#pragma once

#include <array>
#include <cstdint>

#include "text/fonts/font_record.h"
#include "text/glyphs/char_bitmap.h"

namespace vesk {

constexpr size_t kGlyphIdChains = 64;
constexpr uint16_t kNoCharCode = 0xFFFF;  // of a TrueType character that is known by its glyph id alone

// Followed in memory by the rows that `bitmap` points to.
struct BitmapCharRecord {
    uint16_t charCode;
    CharBitmap bitmap;
};

// Followed in memory by the glyph data, which starts with the glyph id.
struct TrueTypeCharRecord {
    TrueTypeCharRecord* pNextById;
    TrueTypeCharRecord** pLinkById;  // the link that leads here, so that leaving that chain takes no search
    uint16_t charCode;
    uint16_t glyphId;
    uint32_t glyphDataSize;
    uint8_t charClass;
    std::array<uint8_t, 6> metrics;  // as received; zero where the class has fewer
};

struct BitmapCharTable {
    CodeTable<BitmapCharRecord> byCode;
};

struct TrueTypeCharTable {
    CodeTable<TrueTypeCharRecord> byCode;
    std::array<TrueTypeCharRecord*, kGlyphIdChains> glyphIdTable;  // holds every record, newest first
};

// Read a character of `size` bytes, which replaces any with the same code. 1, or 0 after an error or the input's end.
int font_ReadBitmapChar(FontRecord& font, uint16_t code, uint32_t size);
int font_ReadTrueTypeChar(FontRecord& font, uint16_t code, uint32_t size);
void font_FreeCharacters(FontRecord& font);

// Null, with a warning, also when the font is too fine for the device.
const BitmapCharRecord* font_FindChar(const FontRecord& font, uint16_t code);
const TrueTypeCharRecord* font_FindTrueTypeGlyph(const FontRecord& font, uint16_t glyphId);
// For a missing code this finds the substitute that the font's galley table names.
const TrueTypeCharRecord* font_FindTrueTypeChar(const FontRecord& font, uint16_t code);

}  // namespace vesk
