// From a character code of the current font to its glyph, under the glyph matrix and quadrant of the text state.
#pragma once

#include <cstdint>

#include "base/geometry.h"
#include "text/fonts/resident_fonts.h"
#include "text/glyph.h"
#include "text/glyphs/char_bitmap.h"

namespace vesk {

// Device pixels per pixel of the current bitmap font.
PixelPoint font_ScaleFactors();

// These return a glyph that the cache owns. There is none for a missing character, a scalable font or a glyph too large
// for its record, nor when memory has run out.
CachedGlyph* font_GetGlyph(uint16_t code);
CachedGlyph* font_BuildGlyph(const CharBitmap& bitmap, uint16_t code);
CachedGlyph* font_BuildResidentGlyph(const ResidentGlyph& entry, uint16_t code);

}  // namespace vesk
