// Scaling and turning the pixels of a glyph. Until the last step its rows are bytes in display order.
#pragma once

#include <cstdint>
#include <span>

#include "base/geometry.h"
#include "text/glyph.h"
#include "text/glyphs/char_bitmap.h"

namespace vesk {

// The placing fields of a CachedGlyph, before they are known to fit it.
struct GlyphMetrics {
    int xOffset, yOffset, width, height;
};

// After `quadrant` quarter turns about the pen, counter-clockwise on the page.
GlyphMetrics font_TurnMetrics(const GlyphMetrics& metrics, uint32_t quadrant);
bool font_MetricsFit(const GlyphMetrics& metrics);
// Null when memory has run out.
CachedGlyph* font_NewBlankGlyph(const GlyphMetrics& metrics);

// Fills a blank glyph with the source, enlarged 1, 2 or 4 times in width and any number of times in height.
void font_ExpandGlyphRows(const CharBitmap& source, CachedGlyph& glyph, PixelPoint scale);

// Each frees the glyph and returns a turned one, or null when memory has run out.
CachedGlyph* font_RotateGlyph90(CachedGlyph* glyph);
CachedGlyph* font_RotateGlyph180(CachedGlyph* glyph);
CachedGlyph* font_RotateGlyph270(CachedGlyph* glyph);

// Makes native words of the rows, and clears the bits beyond the glyph's width.
void font_RowsToWords(CachedGlyph& glyph);
// Last word first, so the destination may overlap the end of the source.
void font_CopyWordsBackward(std::span<const uint32_t> source, uint32_t* destination);

}  // namespace vesk
