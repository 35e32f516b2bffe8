// The screened form of image drawing, in which runs become the bits of one-bit planes instead of band pixels.
#pragma once

#include <array>
#include <span>

#include "raster/color/screen.h"
#include "render/cmyk.h"

namespace vesk {

// Set by the band output together with PaintForm::screened.
struct ImageScreening {
    std::array<uint32_t*, kPlaneCount> planes{};  // those that are to be written: all of the band's, or the current one
    bool combines = false;                        // pixels first go through the ROP with the brush colour
    Cmyk sourceInks = 0;                          // of the run being painted
};

inline ImageScreening imageScreening;

// The inks of the source row's visible pixels, in WorkBuffer::cmykTail, which the caller gives back. In the other
// forms it borrows nothing and the result is empty.
std::span<const uint8_t> band_RgbRowToCmyk(int row);

// Columns x0..x1 of page line y, which lie inside the band.
void band_ScreenImageSpan(int y, int x0, int x1);

}  // namespace vesk
