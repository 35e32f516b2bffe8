// One font, resident or downloaded.
#pragma once

#include <cstdint>
#include <span>

#include "base/owners.h"
#include "text/code_table.h"
#include "text/fonts/font_name.h"

namespace vesk {

struct BitmapCharTable;
struct CachedGlyph;
struct ResidentGlyphBlock;
struct TrueTypeCharTable;

// The bits of a font's flags, and of the graphics state's fontKind, which is a copy of them.
constexpr uint16_t kFontDownloaded = 0x01;
constexpr uint16_t kFontTrueType = 0x02;     // also the first group of resident scalable fonts
constexpr uint16_t kFontSecondGroup = 0x04;  // of resident scalable fonts
constexpr uint16_t kFontVertical = 0x08;     // the header has a VT segment
constexpr uint16_t kFont600Dpi = 0x10;
constexpr uint16_t kFont1200Dpi = 0x20;
constexpr uint16_t kFontThirdGroup = 0x40;  // of resident scalable fonts

constexpr uint16_t kResidentBitmapKind = 0;

constexpr bool font_IsScalableKind(uint16_t kind) {
    return (kind & (kFontTrueType | kFontSecondGroup | kFontThirdGroup)) != 0;
}

// The downloaded bitmap fonts that glyphs are built from, which leaves out those of 1200 dpi.
constexpr bool font_IsPrintableBitmapKind(uint16_t kind) { return (kind & ~kFont600Dpi) == kFontDownloaded; }

// Followed in memory by the bytes of its name.
struct FontRecord {
    FontRecord* pNext;
    FontRecord* pPrev;
    FontName name;
    uint16_t flags;
    uint16_t symbolSet;  // the only one supported when symbolSetFixed, else the font's class
    bool symbolSetFixed;
    CodeTable<CachedGlyph>* pGlyphBuckets;  // a chain for each code; none until the first glyph is cached

    // Resident fonts.
    uint16_t dataIndex;
    const ResidentGlyphBlock* pGlyphData;

    // Downloaded fonts.
    Block<uint8_t> pFontData;               // the whole header
    std::span<const uint8_t> pGalleyTable;  // within pFontData, as native 16-bit words
    BitmapCharTable* pCharTable;            // the first character makes the table of its kind
    TrueTypeCharTable* pTrueTypeTable;
    uint16_t charCount;
    uint8_t orientation;  // quarter turns that the bitmaps already have
    bool hasVerticalExclude;
    uint16_t vertExcludeFirst;
    uint16_t vertExcludeLast;

    bool isDownloaded() const { return (flags & kFontDownloaded) != 0; }
    bool isTrueType() const { return (flags & kFontTrueType) != 0; }
};

}  // namespace vesk
