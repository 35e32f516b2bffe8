// The output of a finished page: each band is rendered in colour and handed to the output library.
#pragma once

namespace vesk {

// False when memory ran out; the page is then left unfinished, so that it cannot pass for a whole one.
bool out_OutputPage();

bool out_IsColourPage();
// Settles the band's content flags and side planes before it is rendered; false when memory has run out.
bool out_PrepareBand(int band, bool colourPage);
void out_OutputStrip(int band);

}  // namespace vesk
