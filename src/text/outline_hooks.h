// Where a rasteriser for scalable fonts would be called. The module has none, so these fonts draw nothing.
#pragma once

#include <cstdint>

#include "text/glyph.h"

namespace vesk {

enum class OutlineMode { text, textPath };

// Once per string, when the glyph matrix stands.
inline void text_OutlineTextHook(OutlineMode) {}
inline CachedGlyph* font_OutlineGlyphHook(OutlineMode, uint16_t /*code*/) { return nullptr; }

}  // namespace vesk
