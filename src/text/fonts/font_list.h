// The list of all fonts that a job can select.
#pragma once

#include "base/hash_index.h"
#include "text/fonts/font_record.h"

namespace vesk {

// Where a name leads in the index of the list.
struct FontEntry {
    FontRecord* font = nullptr;
    uint32_t hash = 0;
    FontEntry* pNext = nullptr;
};

struct FontList {
    FontRecord* pFirst = nullptr;  // the newest
    // Every font of the list by its name, which names at most one of them.
    HashIndex<FontEntry> byName;
    // Resident fonts that stand in for an unknown name, by symbol set.
    FontRecord* substituteFont = nullptr;
    FontRecord* substituteFont621 = nullptr;
    FontRecord* substituteFont18540 = nullptr;
};

inline FontList fontList;

// A new, otherwise empty record at the head of the list; null when memory has run out.
FontRecord* font_AddFont(const FontName& name, uint16_t flags);
// Null when no font has this name.
FontRecord* font_FindFont(const FontName& name);
// Also ends every selection and download of the font. Its glyphs stay until the page is done with them.
void font_DeleteFont(FontRecord* font);

}  // namespace vesk
