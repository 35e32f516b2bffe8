// The span primitives of the plane engines: one rule, applied a word at a time, for each kind of pattern.
#pragma once

#include <span>

#include "base/geometry.h"
#include "render/rop.h"

namespace vesk {

// Columns x0..x1 of one plane row, with 0 <= x0 <= x1.
struct PlaneSpan {
    uint32_t* row;
    int x0, x1;
    std::span<const uint32_t> patternRow;  // repeats
    int patternX;                          // a column at which it begins
    std::span<const uint32_t> objectRow;   // the mask forms paint only where its bits are set
    int objectX;
    RopFunction rop;        // none to paint the pattern as it is
    uint32_t* rop_Pattern;  // where that function finds its pattern operand
};

using SpanFunction = void(const PlaneSpan& span);

// With *rop_Pattern as it stands.
SpanFunction band_SpanFillSolid, band_SpanMaskSolid;
// For a pattern row of one word.
SpanFunction band_SpanFillCell1, band_SpanMaskCell1;
SpanFunction band_SpanFillCellN, band_SpanMaskCellN;

// The rows of a large cell and of a tile repeat after whole words too.
inline constexpr SpanFunction& band_SpanFillCellAny = band_SpanFillCellN;
inline constexpr SpanFunction& band_SpanMaskCellAny = band_SpanMaskCellN;
inline constexpr SpanFunction& band_SpanFillTile = band_SpanFillCellN;
inline constexpr SpanFunction& band_SpanMaskTile = band_SpanMaskCellN;

// Rows of bits that repeat in both directions from `origin`, with the primitives that suit them. Solid by default.
struct PlanePattern {
    const uint32_t* bits = nullptr;
    int wordsPerRow = 0;
    int rows = 1;
    PixelPoint origin{};
    SpanFunction* fillSpanFn = band_SpanFillSolid;
    SpanFunction* maskSpanFn = band_SpanMaskSolid;
};

}  // namespace vesk
