// A raster pattern scaled and turned onto the device grid, as pattern groups refer to it.
#pragma once

#include "base/geometry.h"
#include "base/owners.h"
#include "raster/color/color_state.h"

namespace vesk {

struct RenderedTile {
    int kind = 3;                // bytes per tile pixel: 1 grey, 3 colour
    bool anchoredAtPage = true;  // rendered whole and once; otherwise afresh for the window of each group
    bool addsCost = false;       // commands in its groups count in the bands' cost estimates
    int firstBand = 200, lastBand = -1, bandCount = 0;  // of its groups, kept by the display-list writer
    Shared<MatrixSet> matrixSet;
    Block<uint8_t> colourTile;  // rows of the window's width, without padding
};

// Where a colour tile lies: page pixel (x, y) takes tile pixel ((x - left) mod width, (y - top) mod height).
struct TileWindow {
    int left, top, width, height;
};

// The page's tile for a pattern source, made when there is none; null after InsufficientMemory.
RenderedTile* pat_FindRenderedTile(const PaintSource& source);
// For a group over `box` (inclusive, not empty).
TileWindow pat_TileWindow(const RenderedTile& tile, const PixelBox& box);
// Renders colourTile for the window unless the tile has one; false when memory ran out.
bool pat_TilePhase(RenderedTile& tile, const TileWindow& window);

// 0, 90, 180 or 270.
constexpr int pat_MatrixQuadrant(const AffineMatrix& m) {
    if (m.a != 0) return m.d > 0 ? 0 : 180;
    return m.c > 0 ? 90 : 270;
}

}  // namespace vesk
