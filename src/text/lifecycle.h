// What the job, session and page code and the display-list writer call in the text subsystem.
#pragma once

namespace vesk {

// Job start, and job end: every font, glyph and unfinished download goes.
void font_Init();
void font_FreeAll();

// BeginPage.
void font_ResetCurrentFont();
// Once the page's display lists are gone: frees the glyphs that were kept only for them.
void font_FreePageGlyphs();
// Frees a band's list of collected glyphs; no display list refers to these.
void font_FreeBandGlyphs(int band);

// EndSession and the out-of-memory abort.
void font_GlyphCachePurgeAll();
void font_GlyphCacheFreeAll();
void font_RemoveDownloadedFonts();

void text_ResetScaleState();

}  // namespace vesk
