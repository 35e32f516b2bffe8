// What a pen or brush keeps of its raster pattern: all that a tile is made from, as it stood at the selection.
#pragma once

#include <optional>

#include "base/geometry.h"
#include "base/owners.h"
#include "raster/color/palette.h"
#include "raster/pattern/raster_pattern.h"

namespace vesk {

// The pixels are not copied: they take their colours when a tile is rendered.
struct PatternRef {
    Shared<PatternData> data;
    Shared<PaletteChunk> palette;  // of an indexed pattern
    int bytesPerPixel = 3;         // of the expansion: 1 when selected in a grey space
    std::optional<PixelPoint> origin;
    PixelPoint destinationSize{};  // in device pixels, whatever the scale of the page
    AffineMatrix axes;             // the signs of the CTM's elements, and its translation
    uint64_t hash = 0;             // of the pixels and the palette
};

// From the checked attributes of the running SetPenSource or SetBrushSource; null after an error.
Shared<PatternRef> pat_MakePatternRef();
// True when the two expand to the same pixels, wherever they put them.
bool pat_SameExpansion(const PatternRef& a, const PatternRef& b);

}  // namespace vesk
