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
    CachedGlyph* glyphReleaseList = nullptr;
    std::array<CachedGlyph*, kMaxBands> glyphBandLists{};
};

DroppedGlyphs dropped;

bool keysByDirection(const FontRecord& font) { return font.isDownloaded() && (font.flags & kFontVertical); }

// A power of two.
size_t glyphBucketCount(const FontRecord& font) {
    if (!font.isDownloaded()) return 512;
    return keysByDirection(font) ? 4096 : 256;
}

CachedGlyph*& chainOf(const FontRecord& font, uint16_t code) {
    return font.pGlyphBuckets[code & (font.pGlyphBuckets.size() - 1)];
}

bool makeBuckets(FontRecord& font) {
    font.pGlyphBuckets = Block<CachedGlyph*>::tryAllocate(glyphBucketCount(font));
    if (!font.pGlyphBuckets) {
        text_RunRetryHooks();
        font.pGlyphBuckets = Block<CachedGlyph*>::allocate(glyphBucketCount(font));
    }
    std::ranges::fill(font.pGlyphBuckets, nullptr);
    return bool(font.pGlyphBuckets);
}

bool pageMayDraw(const CachedGlyph& glyph) { return glyph.pageStampUsed > pageCounters.pagesReleased; }

void push(CachedGlyph*& list, CachedGlyph* glyph) { glyph->pNext = std::exchange(list, glyph); }

void release(CachedGlyph* glyph) { push(dropped.glyphReleaseList, glyph); }

void collect(CachedGlyph* glyph) {
    push(pageMayDraw(*glyph) ? dropped.glyphReleaseList : dropped.glyphBandLists[glyph->lastBand], glyph);
}

// Empties the list and hands its glyphs to `take`, which may put them back.
template <class Take>
void drainList(CachedGlyph*& list, Take&& take) {
    for (CachedGlyph* next = std::exchange(list, nullptr); next;) take(std::exchange(next, next->pNext));
}

void drainTable(FontRecord& font, void (*take)(CachedGlyph*)) {
    for (CachedGlyph*& chain : font.pGlyphBuckets) drainList(chain, take);
    font.pGlyphBuckets = {};
}

void forEachFont(void (*visit)(FontRecord&)) {
    for (FontRecord* font = fontList.pFirst; font; font = font->pNext) visit(*font);
}

}  // namespace

void font_GlyphCacheInit() { dropped = {}; }

CachedGlyph* font_GlyphCacheLookup(FontRecord& font, uint16_t code, bool vertical, const GlyphKey& key) {
    if (!font.pGlyphBuckets) return nullptr;
    for (CachedGlyph* glyph = chainOf(font, code); glyph; glyph = glyph->pNext) {
        if (glyph->charCode != code || glyph->key != key) continue;
        if (glyph->vertical != vertical && keysByDirection(font)) continue;
        if (glyph->pageStampUsed != pageCounters.pageStamp) glyph->lastBand = 0;
        glyph->pageStampUsed = pageCounters.pageStamp;
        return glyph;
    }
    return nullptr;
}

int font_GlyphCacheInsert(FontRecord& font, CachedGlyph& glyph) {
    glyph.lastBand = 0;
    glyph.pageStampUsed = pageCounters.pageStamp;
    if (!font.pGlyphBuckets && !makeBuckets(font)) {
        release(&glyph);
        return error_OutOfMemory(Subsystem::text);
    }
    push(chainOf(font, glyph.charCode), &glyph);
    return 1;
}

void font_GlyphCacheDropCode(FontRecord& font, uint16_t code) {
    if (!font.pGlyphBuckets) return;
    CachedGlyph*& chain = chainOf(font, code);
    drainList(chain, [&](CachedGlyph* glyph) {
        if (glyph->charCode != code) return push(chain, glyph);
        pageMayDraw(*glyph) ? release(glyph) : font_FreeGlyph(glyph);
    });
}

void font_GlyphCachePurge(FontRecord& font) {
    bool keptAny = false;
    for (CachedGlyph*& chain : font.pGlyphBuckets) {
        drainList(chain, [&](CachedGlyph* glyph) { pageMayDraw(*glyph) ? push(chain, glyph) : font_FreeGlyph(glyph); });
        if (chain) keptAny = true;
    }
    if (!keptAny) font.pGlyphBuckets = {};
}

void font_GlyphCachePurgeAll() { forEachFont(font_GlyphCachePurge); }

void font_GlyphCacheRelease(FontRecord& font) { drainTable(font, release); }

void font_GlyphCacheReleaseAll() { forEachFont(font_GlyphCacheRelease); }

void font_GlyphCacheCollect() {
    font_GlyphCacheReleaseAll();
    drainList(dropped.glyphReleaseList, collect);
}

void font_GlyphCacheFree(FontRecord& font) {
    drainTable(font, [](CachedGlyph* glyph) { font_FreeGlyph(glyph); });
}

void font_GlyphCacheFreeAll() { forEachFont(font_GlyphCacheFree); }

void font_FreeGlyphList(CachedGlyph* first) { drainList(first, font_FreeGlyph); }

void font_FreeBandGlyphs(int band) { font_FreeGlyphList(std::exchange(dropped.glyphBandLists[band], nullptr)); }

void font_FreePageGlyphs() {
    font_FreeGlyphList(std::exchange(dropped.glyphReleaseList, nullptr));
    for (int band = 0; band < kMaxBands; ++band) font_FreeBandGlyphs(band);
}

}  // namespace vesk
