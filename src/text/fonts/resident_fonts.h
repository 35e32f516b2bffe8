// The resident fonts: names, kinds and symbol-set rules, without any glyph data.
#pragma once

#include <cstdint>

namespace vesk {

// Followed in memory by `height` rows of whole bytes, whose top bit is the leftmost pixel.
struct ResidentGlyph {
    int16_t left, top;
    uint16_t width, height;
};

// The form that the glyphs of a resident bitmap font would have. Followed in memory by one pointer per code, which is
// null where the font has no glyph.
struct ResidentGlyphBlock {
    uint8_t head[36];
    uint16_t firstCode, lastCode;
    uint8_t reserved[24];

    const ResidentGlyph* find(uint16_t code) const {
        if (code < firstCode || code > lastCode) return nullptr;
        return reinterpret_cast<const ResidentGlyph* const*>(this + 1)[code - firstCode];
    }
};

static_assert(sizeof(ResidentGlyph) == 8 && sizeof(ResidentGlyphBlock) == 64);

// When memory runs out the fonts listed so far stay.
void font_BuildResidentList();
void font_RewindResidentTable();

}  // namespace vesk
