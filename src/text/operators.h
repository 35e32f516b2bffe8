// The handlers of the font and text operators.
#pragma once

namespace vesk {

int BeginFontHeader();
int ReadFontHeader();
int EndFontHeader();
int BeginChar();
int ReadChar();
int EndChar();
int SetFont();
int RemoveFont();
int Text();
int TextPath();

}  // namespace vesk
