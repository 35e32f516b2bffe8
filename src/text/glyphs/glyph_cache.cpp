/*
 * Keeps each font's built glyphs in chains, one per character code, and decides when a glyph may
 * be freed. A glyph hangs on one list at a time by its pNext: a chain of its font, the release
 * list or a band list. Lookup and insert stamp it with the current page, and the functions that
 * drop glyphs weigh that stamp against the pages already released to choose between freeing at
 * once and waiting.
 */
#include "text/glyphs/glyph_cache.h"

#include "base/page.h"
#include "text/fonts/font_list.h"
#include "text/glyphs/glyph_memory.h"
#include "text/lifecycle.h"
#include "text/text_state.h"

namespace vesk {
namespace {

// The glyphs that belong to no font any more.
struct DroppedGlyphs {
    // Also the staging list of font_GlyphCacheCollect, which sorts its glyphs afterwards.
    CachedGlyph* glyphReleaseList = nullptr;
    // Indexed by a glyph's lastBand.
    std::array<CachedGlyph*, kMaxBands> glyphBandLists{};
};

DroppedGlyphs dropped;

// For other fonts a glyph built for one direction also serves the other.
bool keysByDirection(const FontRecord& font) { return font.isDownloaded() && (font.flags & kFontVertical); }

CachedGlyph** makeChain(FontRecord& font, uint16_t code) {
    if (!font.pGlyphBuckets) font.pGlyphBuckets = mem_New<CodeTable<CachedGlyph>>();
    return font.pGlyphBuckets ? font.pGlyphBuckets->slot(code) : nullptr;
}

// Both callers empty the chains first, as a glyph still in one would be lost with the table.
void freeBuckets(FontRecord& font) { mem_Delete(std::exchange(font.pGlyphBuckets, nullptr)); }

// Word by word, which the compiler does without a call; a lookup runs for every character drawn.
bool sameKey(const GlyphKey& a, const GlyphKey& b) {
    // The words compare as bits, so keys made from 0.0 and -0.0 do not match.
    return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2]) | (a[3] ^ b[3])) == 0;
}

// With pagesReleased at 4, a glyph stamped 5 may still be drawn and one stamped 4 may go.
bool pageMayDraw(const CachedGlyph& glyph) { return glyph.pageStampUsed > pageCounters.pagesReleased; }

// Overwrites pNext, so the glyph must already be off its former list.
void push(CachedGlyph*& list, CachedGlyph* glyph) { glyph->pNext = std::exchange(list, glyph); }

void release(CachedGlyph* glyph) { push(dropped.glyphReleaseList, glyph); }

void collect(CachedGlyph* glyph) {
    push(pageMayDraw(*glyph) ? dropped.glyphReleaseList : dropped.glyphBandLists[glyph->lastBand], glyph);
}

// Empties the list and hands its glyphs to `take`, which may put them back.
template <class Take>
void drainList(CachedGlyph*& list, Take&& take) {
    // The head is cleared and `next` moved on before each call, since `take` may free the glyph or
    // relink it. A glyph pushed back lands on the emptied list and is not visited again.
    for (CachedGlyph* next = std::exchange(list, nullptr); next;) take(std::exchange(next, next->pNext));
}

// The table goes afterwards, so `take` must not put a glyph back into its chain.
void drainTable(FontRecord& font, void (*take)(CachedGlyph*)) {
    if (font.pGlyphBuckets) font.pGlyphBuckets->forEach([take](CachedGlyph*& chain) { drainList(chain, take); });
    freeBuckets(font);
}

void forEachFont(void (*visit)(FontRecord&)) {
    for (FontRecord* font = fontList.pFirst; font; font = font->pNext) visit(*font);
}

}  // namespace

void font_GlyphCacheInit() { dropped = {}; }

CachedGlyph* font_GlyphCacheLookup(FontRecord& font, uint16_t code, bool vertical, const GlyphKey& key) {
    if (!font.pGlyphBuckets) return nullptr;
    for (CachedGlyph* glyph = (*font.pGlyphBuckets)[code]; glyph; glyph = glyph->pNext) {
        if (!sameKey(glyph->key, key)) continue;
        if (glyph->vertical != vertical && keysByDirection(font)) continue;
        // The first hit on a page clears the band left from an earlier page. This has to precede
        // the new stamp, or the test could not tell the first hit from later ones.
        if (glyph->pageStampUsed != pageCounters.pageStamp) glyph->lastBand = 0;
        glyph->pageStampUsed = pageCounters.pageStamp;
        return glyph;
    }
    return nullptr;
}

int font_GlyphCacheInsert(FontRecord& font, CachedGlyph& glyph) {
    // Stamped before the chain is sought, so that a glyph released on failure still counts as used
    // on this page.
    glyph.lastBand = 0;
    glyph.pageStampUsed = pageCounters.pageStamp;
    CachedGlyph** chain = makeChain(font, glyph.charCode);
    if (!chain) {
        release(&glyph);
        return error_OutOfMemory(Subsystem::text);
    }
    push(*chain, &glyph);
    return 1;
}

void font_GlyphCacheDropCode(FontRecord& font, uint16_t code) {
    if (!font.pGlyphBuckets || !(*font.pGlyphBuckets)[code]) return;
    drainList(*font.pGlyphBuckets->slot(code),
              [](CachedGlyph* glyph) { pageMayDraw(*glyph) ? release(glyph) : font_FreeGlyph(glyph); });
}

void font_GlyphCachePurge(FontRecord& font) {
    if (!font.pGlyphBuckets) return;
    bool keptAny = false;
    font.pGlyphBuckets->forEach([&](CachedGlyph*& chain) {
        // Kept glyphs return to their own chain in reverse order, and one of them is enough to
        // keep the table.
        drainList(chain, [&](CachedGlyph* glyph) { pageMayDraw(*glyph) ? push(chain, glyph) : font_FreeGlyph(glyph); });
        if (chain) keptAny = true;
    });
    if (!keptAny) freeBuckets(font);
}

void font_GlyphCachePurgeAll() { forEachFont(font_GlyphCachePurge); }

void font_GlyphCacheRelease(FontRecord& font) { drainTable(font, release); }

void font_GlyphCacheReleaseAll() { forEachFont(font_GlyphCacheRelease); }

void font_GlyphCacheCollect() {
    font_GlyphCacheReleaseAll();
    // Glyphs released earlier are sorted here too, together with those just taken from the caches.
    drainList(dropped.glyphReleaseList, collect);
}

void font_GlyphCacheFree(FontRecord& font) {
    drainTable(font, [](CachedGlyph* glyph) { font_FreeGlyph(glyph); });
}

void font_GlyphCacheFreeAll() { forEachFont(font_GlyphCacheFree); }

// Clears only its own copy of the head, so a caller that keeps a list must empty it itself.
void font_FreeGlyphList(CachedGlyph* first) { drainList(first, font_FreeGlyph); }

void font_FreeBandGlyphs(int band) { font_FreeGlyphList(std::exchange(dropped.glyphBandLists[band], nullptr)); }

void font_FreePageGlyphs() {
    font_FreeGlyphList(std::exchange(dropped.glyphReleaseList, nullptr));
    for (int band = 0; band < kMaxBands; ++band) font_FreeBandGlyphs(band);
}

}  // namespace vesk
