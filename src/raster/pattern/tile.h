// A raster pattern scaled and turned onto the device grid, as pattern groups refer to it.
#pragma once

#include <optional>

#include "base/geometry.h"
#include "base/owners.h"
#include "base/page.h"
#include "raster/color/color_state.h"

namespace vesk {

// How the pattern repeats along one axis of the device.
struct TileAxis {
    int size = 1;        // of one repeat, in device pixels
    int phase = 0;       // where a repeat begins, 0 to size - 1
    Fixed fraction = 0;  // of the phase
    int count = 1;       // the pattern's columns or rows in one repeat
    int64_t step = 0;    // 16.16 device pixels for each of them
    bool reversed = false;

    bool operator==(const TileAxis&) const = default;

    // The column or row of the pattern that shows at a page coordinate. Each covers the pixels from the whole part of
    // its start to that of the next one's, and the last is stretched to the end of the repeat.
    int patternIndex(int position) const {
        const int forward = floorMod(int64_t(position) - phase, size);
        const int64_t pixelEnd = int64_t(reversed ? size - forward : forward + 1) * kFixedOne;
        return step == 0 ? count - 1 : int(std::min<int64_t>((pixelEnd - fraction - 1) / step, count - 1));
    }
};

// One-bit rows that repeat from `origin`, whose x is a multiple of 32.
struct PlaneTile {
    Block<uint32_t> words;
    int wordsPerRow = 0, rows = 0;
    PixelPoint origin{};
};

using PlaneTiles = std::array<PlaneTile, kPlaneCount>;

struct RenderedTile {
    int kind = 3;                // bytes per tile pixel: 1 grey, 3 colour
    bool anchoredAtPage = true;  // rendered whole and once; otherwise afresh for the window of each group
    bool addsCost = false;       // commands in its groups count in the bands' cost estimates
    int firstBand = 200, lastBand = -1, bandCount = 0;  // of its groups, kept by the display-list writer
    Shared<MatrixSet> matrixSet;
    Block<uint8_t> colourTile;      // rows of the window's width, without padding
    Shared<PlaneTiles> planeTiles;  // only the plane renderers make these

    Shared<PatternRef> pattern;
    uint32_t optionA = 0, optionB = 0;
    bool turned = false;  // the pattern's rows run down the page
    TileAxis across, down;
    uint32_t hash = 0;
    RenderedTile* pNext = nullptr;
    // Among the page-anchored tiles that hold a colourTile, from the most recently used to the least.
    RenderedTile* pNewerKept = nullptr;
    RenderedTile* pOlderKept = nullptr;
    int usedInBand = -1;      // the top line of the band that painted with it last
    size_t windowPixels = 0;  // rendered for groups' windows alone, while the tile was not kept whole
};

// Every phase of a pattern makes a tile of its own, so without a limit a small job could fill the memory with them. The
// page keeps whole colour tiles in this share of the job's memory, which usually comes to 16 MB.
constexpr int64_t kKeptTileShare = 96;

// Where a colour tile lies: page pixel (x, y) takes tile pixel ((x - left) mod width, (y - top) mod height).
struct TileWindow {
    int left, top, width, height;
};

// The page's tile for a pattern source, made when there is none; null after InsufficientMemory.
RenderedTile* pat_FindRenderedTile(const PaintSource& source);
// For a group over `box` (inclusive, not empty).
TileWindow pat_TileWindow(const RenderedTile& tile, const PixelBox& box);
// Renders colourTile for the window unless the tile has one; false when memory ran out. To make room it may free the
// colourTile of the tiles used least recently.
bool pat_TilePhase(RenderedTile& tile, const TileWindow& window);
// The same for a group over `box` in the band that begins at line `bandTop`, where the colourTile of no tile that the
// band has used is freed. A page-anchored tile is rendered whole once its groups' windows would add up to a good share
// of its pixels, and when it finds room; until then a group gets the pixels of its window alone, as with a
// window-anchored tile. So a tile that only narrow groups use costs what they show. Null when memory ran out.
std::optional<TileWindow> pat_GroupTile(RenderedTile& tile, const PixelBox& box, int bandTop);
// Frees the colourTile of a tile that holds only the window of the group that has ended.
void pat_EndGroupTile(RenderedTile& tile);
// Of whole page-anchored tiles, on this page.
size_t pat_TileRenderCount();
// The pixels of any window; empty when memory ran out.
Block<uint8_t> pat_ColorTile(const RenderedTile& tile, const TileWindow& window);

// Sources whose origins lie whole repeats apart have equal tiles.
bool pat_TileEqual(const RenderedTile& a, const RenderedTile& b);
void pat_FreeRenderedTile(RenderedTile* tile);
// For a chain of tiles that are in no page's list.
inline void pat_FreeOldTiles(RenderedTile* first) { mem_DeleteChain(first); }
inline void pat_StampOld(uint32_t& lastUse) { lastUse = pageCounters.pageStamp - 1; }

// The size after which a tile and a screen repeat together, in whole 32-bit words across.
constexpr Point<int64_t> pat_HalftoneRepeat(PixelPoint tileSize, PixelPoint screenSize) {
    return {ht_Lcm(ht_Lcm(tileSize.x, screenSize.x), 32), ht_Lcm(tileSize.y, screenSize.y)};
}

// 0, 90, 180 or 270.
inline int pat_MatrixQuadrant(const AffineMatrix& m) {
    if (!nearlyTurnsAxes(m)) return m.d > 0 ? 0 : 180;
    return m.c > 0 ? 90 : 270;
}

}  // namespace vesk
