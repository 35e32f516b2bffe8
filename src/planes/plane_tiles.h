// The one-bit forms of a pattern tile. They are kept in the RenderedTile, as its colour form is.
#pragma once

#include <optional>

#include "planes/halftone_record.h"
#include "planes/spans.h"
#include "raster/pattern/tile.h"

namespace vesk {

// One plane of the tile for a group over `window`, which is not empty, rendered unless the tile has it; none when
// memory ran out.
std::optional<PlanePattern> pat_HalftoneTile(RenderedTile& tile, const PixelBox& window, int plane);

// What the second engine fills a rectangle of a tile with: a cell, or else all bits or none.
struct TileFill {
    const HalftoneCell* cell;
    bool ink;
};

// The second engine's view of a group. A page-anchored tile comes ready; any other is rendered for the window.
struct PatternRecordB {
    RenderedTile& tile;
    PixelBox window;
    int plane;
    TileFill firstFill;  // the engine's current one
};

// None after InsufficientMemory.
std::optional<PlanePattern> pat_TilePhaseB(const PatternRecordB& record);

}  // namespace vesk
