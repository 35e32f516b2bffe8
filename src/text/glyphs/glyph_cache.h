// The glyphs that each font has built. Display lists only refer to them, so a glyph that a cache lets go of while the
// page may still draw it waits on the release list until the page is done.
#pragma once

#include <array>
#include <cstdint>

#include "text/fonts/font_record.h"
#include "text/glyph.h"

namespace vesk {

using GlyphKey = decltype(CachedGlyph::key);

// Job start: forgets the lists without freeing.
void font_GlyphCacheInit();

// A hit marks the glyph as used on this page.
CachedGlyph* font_GlyphCacheLookup(FontRecord& font, uint16_t code, bool vertical, const GlyphKey& key);
// Takes over the glyph in any case. When the font's table cannot be had, it goes with the page: InsufficientMemory, 0.
int font_GlyphCacheInsert(FontRecord& font, CachedGlyph& glyph);

// These are safe while a page is open.
void font_GlyphCacheDropCode(FontRecord& font, uint16_t code);
void font_GlyphCachePurge(FontRecord& font);    // frees the glyphs that the page has not used
void font_GlyphCacheRelease(FontRecord& font);  // moves all glyphs to the release list
void font_GlyphCacheReleaseAll();
// Empties every cache. What the page has not used goes to the per-band lists, which the writer's band reset frees.
void font_GlyphCacheCollect();

// These free without regard to the page.
void font_GlyphCacheFree(FontRecord& font);
void font_FreeGlyphList(CachedGlyph* first);

}  // namespace vesk
