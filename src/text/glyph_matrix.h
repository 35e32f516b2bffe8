// The transform of the current font's glyphs, into the text state.
#pragma once

namespace vesk {

// Scalable fonts, in this order: the character size, then the character attributes and the page.
void text_FontScaleMatrix();
void text_CharMatrix();

// Bitmap fonts, which can only be turned by quarters. 1, or 0 after IllegalFontData for a character transform.
int text_BitmapMatrix();

}  // namespace vesk
