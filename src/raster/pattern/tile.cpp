/*
 * Finds or creates the rendered form of a pattern for a paint source, and decides whether its
 * colours are made whole and kept or made for a single window. pat_FindRenderedTile comes first;
 * colours are then made by pat_TilePhase or pat_GroupTile, and pat_EndGroupTile releases those
 * that are not kept. Kept tiles form a linked list in order of use, whose byte total makeRoom
 * holds against a share of the memory budget. A tile must leave that list before its memory goes.
 */
#include "raster/pattern/tile.h"

#include "base/error.h"
#include "base/hash_index.h"
#include "raster/lifecycle.h"

namespace vesk {
namespace {

// A tile whose halftone repeat has fewer pixels is rendered whole.
constexpr size_t kAnchoredPixels = 512000;
// Such a tile is rendered whole once the windows of its groups come to this share of its pixels.
constexpr size_t kWindowsToRenderWhole = 8;

struct PageTiles {
    HashIndex<RenderedTile> index;
    // The page-anchored tiles that hold a colourTile, from the most recently used to the least.
    RenderedTile* newestKept = nullptr;
    RenderedTile* oldestKept = nullptr;
    // Counts the tiles in the list alone; colours made for one window are not included.
    size_t keptBytes = 0;
    size_t renderCount = 0;
};

PageTiles pageTiles;

// Positions wrap at 16 bits.
Point<double> originOnPage(const PatternRef& ref) {
    const AffineMatrix& m = ref.axes;
    Point<double> origin{m.tx, m.ty};
    if (ref.origin) {
        const auto x = float(ref.origin->x), y = float(ref.origin->y);
        // An explicit origin goes through the axis signs and is cut to whole pixels of 16 bits, so
        // 40000 becomes -25536. Without one, the translation of the CTM is used and keeps its
        // fraction.
        origin = {double(int16_t(toInt(x * m.a + y * m.c + m.tx))), double(int16_t(toInt(x * m.b + y * m.d + m.ty)))};
    }
    if (page.rotatedFeed && ref.destinationSize.x % 16 == 0 && ref.destinationSize.y % 16 == 0) {
        // The conditions add 0 or 1 pixel: orientation 0 moves x, 2 moves y, 3 moves both and 1
        // neither.
        origin.x += page.pageOrientation == 0 || page.pageOrientation == 3;
        origin.y += page.pageOrientation >= 2;
    }
    return origin;
}

TileAxis makeAxis(float sign, int destination, int count, double origin) {
    const int extent = sign == 0 ? 0 : destination;
    // A size of at least 1 keeps floorMod from dividing by zero when the axis has no direction or
    // the destination is 0; the step is then 0.
    const int size = std::max(extent, 1);
    const double whole = std::floor(origin);
    return {.size = size,
            .phase = floorMod(toInt(whole), size),
            .fraction = std::min(toFixed(origin - whole), kFixedOne - 1),
            .count = count,
            .step = int64_t(extent) * kFixedOne / count,
            .reversed = sign < 0};
}

void layOut(RenderedTile& tile) {
    const PatternRef& ref = *tile.pattern;
    const AffineMatrix& m = ref.axes;
    const auto [width, height] = ref.destinationSize;
    const int columns = ref.data->format.width, rows = ref.data->height;
    const Point<double> origin = originOnPage(ref);
    tile.kind = ref.bytesPerPixel;
    tile.turned = m.b != 0 || m.c != 0;
    // In a turned tile, going across the page runs through the rows of the pattern, so the across
    // axis takes its height, row count and the sign of c.
    tile.across = tile.turned ? makeAxis(m.c, height, rows, origin.x) : makeAxis(m.a, width, columns, origin.x);
    tile.down = tile.turned ? makeAxis(m.b, width, columns, origin.y) : makeAxis(m.d, height, rows, origin.y);
}

uint64_t hashOf(const RenderedTile& tile) {
    // The turn and the two options are not in the hash; pat_TileEqual tells such tiles apart.
    uint64_t hash = hashWord(tile.pattern->hash, ht_HashScreens(tile.matrixSet));
    for (const TileAxis& axis : {tile.across, tile.down}) {
        for (const int word : {axis.size, axis.phase, axis.fraction, axis.count}) hash = hashWord(hash, word);
    }
    return hash;
}

bool isSmallEnoughToKeep(const RenderedTile& tile) {
    const PlaneScreen& screen = ht_MatrixSet(colorState.matrixSet).screens[0];
    const auto [width, height] = pat_HalftoneRepeat({tile.across.size, tile.down.size}, {screen.width, screen.height});
    // The limit itself is excluded: a repeat of 640 by 800 has exactly 512000 pixels and is not
    // kept.
    return mem_Product(width, height) < kAnchoredPixels;
}

// At the corner of the group's box, and no larger than a repeat.
TileWindow groupWindow(const RenderedTile& tile, const PixelBox& box) {
    // The box includes its right and bottom edges, hence the + 1: 10 to 19 is 10 pixels, cut to 8
    // for a tile 8 wide.
    return {box.left, box.top, std::min(box.right - box.left + 1, tile.across.size),
            std::min(box.bottom - box.top + 1, tile.down.size)};
}

size_t wholeBytes(const RenderedTile& tile) { return mem_Product(tile.across.size, tile.down.size, tile.kind); }

// The newest tile in the list has no newer neighbour, so it is recognised by the head pointer.
bool isKept(const RenderedTile& tile) { return tile.pNewerKept || pageTiles.newestKept == &tile; }

// The tile must be in the list. For one that is not, both links are null and the list's head and
// tail would be cleared.
void unlinkKept(RenderedTile& tile) {
    (tile.pNewerKept ? tile.pNewerKept->pOlderKept : pageTiles.newestKept) = tile.pOlderKept;
    (tile.pOlderKept ? tile.pOlderKept->pNewerKept : pageTiles.oldestKept) = tile.pNewerKept;
    tile.pNewerKept = tile.pOlderKept = nullptr;
}

void linkNewest(RenderedTile& tile) {
    tile.pOlderKept = std::exchange(pageTiles.newestKept, &tile);
    (tile.pOlderKept ? tile.pOlderKept->pNewerKept : pageTiles.oldestKept) = &tile;
}

void touch(RenderedTile& tile) {
    unlinkKept(tile);
    linkNewest(tile);
}

void forgetColourTile(RenderedTile& tile) {
    // The size has to be subtracted while the block still exists.
    pageTiles.keptBytes -= tile.colourTile.size();
    unlinkKept(tile);
    tile.colourTile = {};
}

// Frees the colour tiles used least recently until `bytes` more fit, but none that the band in use has used.
bool makeRoom(size_t bytes, std::optional<int> bandInUse) {
    const auto fits = [bytes] { return pageTiles.keptBytes + bytes <= size_t(memBudget.limit / kKeptTileShare); };
    // Stops at the oldest tile if the band in use has used it, even when there is still too little
    // room; the result then is false.
    while (!fits() && pageTiles.oldestKept && pageTiles.oldestKept->usedInBand != bandInUse) {
        forgetColourTile(*pageTiles.oldestKept);
    }
    return fits();
}

bool render(RenderedTile& tile, const TileWindow& window, bool keep) {
    tile.colourTile = pat_ColorTile(tile, window);
    if (!tile.colourTile) return false;
    // Colours for a single window stay out of the list, so pat_EndGroupTile can tell that they
    // have to be freed.
    if (keep) {
        ++pageTiles.renderCount;
        pageTiles.keptBytes += tile.colourTile.size();
        linkNewest(tile);
    }
    return true;
}

}  // namespace

bool pat_TileEqual(const RenderedTile& a, const RenderedTile& b) {
    // The cheap comparisons come first, since pat_SameExpansion may have to go through the pixels.
    return a.turned == b.turned && a.across == b.across && a.down == b.down && a.optionA == b.optionA &&
           a.optionB == b.optionB && ht_SameScreens(a.matrixSet, b.matrixSet) &&
           pat_SameExpansion(*a.pattern, *b.pattern);
}

RenderedTile* pat_FindRenderedTile(const PaintSource& source) {
    RenderedTile wanted{.matrixSet = source.matrixSet,
                        .pattern = source.pattern,
                        .optionA = colorState.htOptionA,
                        .optionB = colorState.htOptionB};
    layOut(wanted);
    const uint64_t hash = hashOf(wanted);
    RenderedTile* tile = pageTiles.index.find(hash, [&](const auto& other) { return pat_TileEqual(other, wanted); });
    if (tile) {
        tile->pattern = source.pattern;  // so that the next search for this source compares no pixels
        return tile;
    }
    // Set after the search has failed, as a tile found in the index already has its flags.
    wanted.addsCost = wanted.anchoredAtPage = isSmallEnoughToKeep(wanted);
    tile = pageTiles.index.add(hash, std::move(wanted));
    if (!tile) error_OutOfMemory();
    return tile;
}

TileWindow pat_TileWindow(const RenderedTile& tile, const PixelBox& box) {
    return tile.anchoredAtPage ? TileWindow{0, 0, tile.across.size, tile.down.size} : groupWindow(tile, box);
}

bool pat_TilePhase(RenderedTile& tile, const TileWindow& window) {
    if (isKept(tile)) touch(tile);
    if (tile.colourTile) return true;
    // The result is not used: the tile is rendered and kept even when not enough could be freed,
    // so keptBytes may go over its share.
    if (tile.anchoredAtPage) makeRoom(wholeBytes(tile), std::nullopt);
    return render(tile, window, tile.anchoredAtPage);
}

std::optional<TileWindow> pat_GroupTile(RenderedTile& tile, const PixelBox& box, int bandTop) {
    const TileWindow own = groupWindow(tile, box);
    const size_t ownPixels = mem_Product(own.width, own.height);
    // A tile of 100 by 100 pixels is rendered whole once its windows, this one included, come to
    // 1250 pixels, since 8 * 1250 = 10000.
    const bool paysOff =
        kWindowsToRenderWhole * (tile.windowPixels + ownPixels) >= mem_Product(tile.across.size, tile.down.size);
    // Colours already present are taken for the whole tile, so those of an earlier window must
    // have been released by pat_EndGroupTile. Room is made only when a whole rendering pays off,
    // so that no other tile is dropped for nothing.
    const bool whole = tile.anchoredAtPage && (tile.colourTile || (paysOff && makeRoom(wholeBytes(tile), bandTop)));
    const TileWindow window = whole ? pat_TileWindow(tile, box) : own;
    if (!tile.colourTile && !render(tile, window, whole)) return std::nullopt;
    if (whole) {
        touch(tile);
        // Marks the tile so that makeRoom spares it while later groups of the same band are
        // prepared.
        tile.usedInBand = bandTop;
    } else {
        // The sum grows over the groups and is what in the end tips the tile into whole rendering.
        tile.windowPixels += ownPixels;
    }
    return window;
}

void pat_EndGroupTile(RenderedTile& tile) {
    if (!isKept(tile)) tile.colourTile = {};
}

size_t pat_TileRenderCount() { return pageTiles.renderCount; }

void pat_FreeRenderedTile(RenderedTile* tile) {
    // Leaving the list first keeps its neighbours from pointing at an erased tile and takes its
    // bytes off the total.
    if (isKept(*tile)) forgetColourTile(*tile);
    pageTiles.index.erase(tile);
}

void pat_FreePageTiles() {
    pageTiles.index.clear();
    // The tiles are gone together, so the list is not unlinked one by one; its ends and the counts
    // are reset instead.
    pageTiles = {};
}

}  // namespace vesk
