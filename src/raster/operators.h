// The handlers of the colour, halftone, image and pattern operators.
#pragma once

namespace vesk {

int SetColorSpace();
int SetPenSource();
int SetBrushSource();
int SetHalftoneMethod();

int BeginImage();
int ReadImage();
int EndImage();

int BeginRastPattern();
int ReadRastPattern();
int EndRastPattern();

}  // namespace vesk
