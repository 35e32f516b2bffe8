/*
 * Delivers the bitmap of a character in the current font, from the cache or newly built.
 * font_GetGlyph picks the source by fontKind; both bitmap paths meet in font_BuildGlyph, which
 * looks in the cache, renders on a miss and stores the result. The current font, glyphMatrix and
 * charQuadrant must be set beforehand, because they are read from shared state.
 */
#include "text/glyphs/glyph_build.h"

#include <bit>

#include "base/page.h"
#include "text/download/characters.h"
#include "text/glyphs/glyph_cache.h"
#include "text/glyphs/glyph_rows.h"
#include "text/outline_hooks.h"
#include "text/text_state.h"
#include "vector/state/graphics_state.h"

namespace vesk {
namespace {

// A 300 dpi font on a 1200 by 600 page gets {4, 2}, and a 600 dpi font gets {2, 1}.
PixelPoint uprightScale(bool is600Dpi) {
    const int factor = is600Dpi ? 1 : 2;
    switch (page.resolutionCode) {
        case kResolution300: return {1, 1};
        case kResolution600: return {factor, factor};
        case kResolution1200: return {2 * factor, 2 * factor};
        case kResolution1200By600: return {2 * factor, factor};
        default: return {0, 0};
    }
}

CachedGlyph* turn(CachedGlyph* glyph, uint32_t quadrant) {
    switch (quadrant) {
        case 1: return font_RotateGlyph90(glyph);
        case 2: return font_RotateGlyph180(glyph);
        case 3: return font_RotateGlyph270(glyph);
        default: return glyph;
    }
}

CachedGlyph* renderGlyph(const CharBitmap& bitmap) {
    const PixelPoint scale = font_ScaleFactors();
    // The height is rounded up to a multiple of 8, so 10 rows become 16 before scaling.
    const int paddedHeight = (bitmap.height + 7) / 8 * 8;
    const GlyphMetrics upright{scale.x * bitmap.left, scale.y * bitmap.top + 1, scale.x * bitmap.width,
                               scale.y * paddedHeight};
    // The shapes before and after the turn must both fit, and this is settled before any memory is
    // taken.
    if (!font_MetricsFit(upright) || !font_MetricsFit(font_TurnMetrics(upright, textState.charQuadrant))) {
        return nullptr;
    }
    CachedGlyph* glyph = font_NewBlankGlyph(upright);
    if (!glyph) return nullptr;
    font_ExpandGlyphRows(bitmap, *glyph, scale);
    // The turn may return another glyph or null, so only its result is used from here on.
    glyph = turn(glyph, textState.charQuadrant);
    if (glyph) font_RowsToWords(*glyph);
    return glyph;
}

}  // namespace

PixelPoint font_ScaleFactors() {
    const PixelPoint scale = uprightScale((graphicsState.fontKind & kFont600Dpi) != 0);
    // The swap matters only at 1200 by 600, where {4, 2} becomes {2, 4}. The later quarter turn
    // exchanges the axes again, so the larger factor ends up horizontal.
    const bool sideways = textState.charQuadrant == page.currentOrientation && textState.charQuadrant % 2 == 1;
    return sideways ? PixelPoint{scale.y, scale.x} : scale;
}

CachedGlyph* font_BuildGlyph(const CharBitmap& bitmap, uint16_t code) {
    FontRecord& font = *graphicsState.currentFont;
    // The key is the matrix bit for bit, so each scale and turn of a character is cached
    // separately.
    const auto key = std::bit_cast<GlyphKey>(textState.glyphMatrix);
    if (CachedGlyph* cached = font_GlyphCacheLookup(font, code, false, key)) return cached;
    CachedGlyph* glyph = renderGlyph(bitmap);
    if (!glyph) return nullptr;
    // Code and key must be in place before the insertion, or later lookups could not match the
    // glyph. A failed build caches nothing and is tried again next time.
    glyph->charCode = code;
    glyph->key = key;
    font_GlyphCacheInsert(font, *glyph);
    return glyph;
}

CachedGlyph* font_BuildResidentGlyph(const ResidentGlyph& entry, uint16_t code) {
    // The rows lie directly behind the entry in memory, so entry must be the stored original and
    // not a copy.
    const auto* rows = reinterpret_cast<const uint8_t*>(&entry + 1);
    return font_BuildGlyph({entry.left, entry.top, entry.width, entry.height, rows}, code);
}

CachedGlyph* font_GetGlyph(uint16_t code) {
    const FontRecord& font = *graphicsState.currentFont;
    if (font_IsPrintableBitmapKind(graphicsState.fontKind)) {
        const BitmapCharRecord* record = font_FindChar(font, code);
        // A character of size 0 by 0 gives null just like a missing one, and the caller cannot
        // tell them apart.
        if (!record || (record->bitmap.width == 0 && record->bitmap.height == 0)) return nullptr;
        return font_BuildGlyph(record->bitmap, code);
    }
    if (graphicsState.fontKind == kResidentBitmapKind) {
        const ResidentGlyph* entry = font.pGlyphData ? font.pGlyphData->find(code) : nullptr;
        return entry ? font_BuildResidentGlyph(*entry, code) : nullptr;
    }
    // This takes every remaining kind, not just scalable fonts: a downloaded 1200 dpi bitmap font,
    // kind 0x21, also arrives here.
    return font_OutlineGlyphHook(OutlineMode::text, code);
}

}  // namespace vesk
