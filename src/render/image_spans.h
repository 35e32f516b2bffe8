// The span painters for image pixels. They apply the ROP, the transparency modes, the tag rules and the paint form.
#pragma once

#include <cstdint>

#include "base/geometry.h"

namespace vesk {

// Each paints columns x0..x1 of page line y, as far as they lie inside the band. The pattern operand is the brush
// colour, or for `tiled` spans the tile of the pattern group being played.

// In bandPlayer.sourceColour.
void band_RgbSpanSource(int y, int x0, int x1);
void band_RgbSpanTiled(int y, int x0, int x1);

// The mask pass's form of an image run.
void band_RgbMaskImageRect(const PixelBox& run);

}  // namespace vesk
