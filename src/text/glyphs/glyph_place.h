// Glyphs into the display lists, at the text pen. The brush and the paint clip must have been set up.
#pragma once

#include <cstdint>

#include "text/glyph.h"

namespace vesk {

// False when the current font has no glyph for the code.
bool text_DrawChar(uint16_t code);
void text_PlaceGlyph(CachedGlyph& glyph);

}  // namespace vesk
