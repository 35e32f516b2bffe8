// The transform and the pen of the string being set. Every text operator builds them anew.
#pragma once

#include <cstdint>

#include "base/geometry.h"

namespace vesk {

// Maps (x, y) to (a x + c y, b x + d y).
struct GlyphMatrix {
    float a = 1, b = 0, c = 0, d = 1;
    bool operator==(const GlyphMatrix&) const = default;
};

// Kept for a rasteriser of scalable fonts.
struct ScaleState {
    const void* pScaledFont = nullptr;
    FixedPoint factors{kFixedOne, kFixedOne};
};

struct TextState {
    GlyphMatrix glyphMatrix;  // the key of the glyph cache
    GlyphMatrix charTransform;
    uint32_t charQuadrant = 0;  // quarter turns of bitmap glyphs, counter-clockwise on the page
    FloatPoint penF{};
    PixelPoint textPen{};  // the whole-pixel pen, at which glyphs are placed
    ScaleState scaleState;
    bool glyphReclaimFailed = false;  // until the next page; a second try at a glyph would be in vain
};

inline TextState textState;

// Puts the pen at (100, 200), with no glyph being placed.
void text_ResetPen();
// Runs before an allocation of the text code is tried a second time.
void text_RunRetryHooks();

}  // namespace vesk
