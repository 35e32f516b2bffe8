#include "text/fonts/font_list.h"

#include "text/download/characters.h"
#include "text/download/download.h"
#include "text/fonts/resident_fonts.h"
#include "text/glyphs/glyph_cache.h"
#include "text/lifecycle.h"
#include "text/text_state.h"
#include "vector/state/save_stack.h"

namespace vesk {
namespace {

void deselect(const FontRecord& font) {
    if (graphicsState.currentFont == &font) graphicsState.currentFont = nullptr;
    for (GraphicsState& saved : gs_SavedStates()) {
        if (saved.currentFont == &font) saved.currentFont = nullptr;
    }
}

uint64_t hashOf(const FontName& name) { return hashBytes(hashWord(0, name.nameIsWide), name.bytes); }

template <class Matches>
FontEntry* findEntry(const FontName& name, Matches&& matches) {
    return fontList.byName.find(hashOf(name), [&](const FontEntry& entry) { return matches(*entry.font); });
}

void unlink(const FontRecord& font) {
    (font.pPrev ? font.pPrev->pNext : fontList.pFirst) = font.pNext;
    if (font.pNext) font.pNext->pPrev = font.pPrev;
}

}  // namespace

FontRecord* font_AddFont(const FontName& name, uint16_t flags) {
    auto* font = mem_New<FontRecord>(name.bytes.size());
    if (!font) return nullptr;
    const std::span storage(reinterpret_cast<uint8_t*>(font + 1), name.bytes.size());
    std::ranges::copy(name.bytes, storage.begin());
    font->name = {storage, name.nameChecksum, name.nameIsWide};
    font->flags = flags;
    if (!fontList.byName.add(hashOf(font->name), {.font = font})) {
        mem_Delete(font);
        return nullptr;
    }
    font->pNext = std::exchange(fontList.pFirst, font);
    if (font->pNext) font->pNext->pPrev = font;
    return font;
}

FontRecord* font_FindFont(const FontName& name) {
    const FontEntry* entry = findEntry(name, [&name](const FontRecord& font) { return font.name == name; });
    return entry ? entry->font : nullptr;
}

void font_DeleteFont(FontRecord* font) {
    if (!font) return;
    deselect(*font);
    font_AbandonDownload(*font);
    font_GlyphCacheRelease(*font);
    font_FreeCharacters(*font);
    unlink(*font);
    fontList.byName.erase(findEntry(font->name, [font](const FontRecord& other) { return &other == font; }));
    mem_Delete(font);
}

void font_RemoveDownloadedFonts() {
    for (FontRecord* next = fontList.pFirst; next;) {
        FontRecord* font = std::exchange(next, next->pNext);
        if (font->isDownloaded()) font_DeleteFont(font);
    }
}

void font_Init() {
    fontList = {};
    textState = {};
    font_GlyphCacheInit();
    font_BuildResidentList();
}

void font_FreeAll() {
    while (fontList.pFirst) font_DeleteFont(fontList.pFirst);
    fontList.byName.clear();
    fontList = {};
    font_FreePageGlyphs();
}

void font_ResetCurrentFont() {
    graphicsState.currentFont = nullptr;
    graphicsState.currentSymbolSet = GraphicsState().currentSymbolSet;
    textState.glyphReclaimFailed = false;
}

}  // namespace vesk
