/*
 * Renders single planes of a pattern tile when a group first needs them. providePlaneTile keeps
 * the bits in the tile, so a plane is drawn once for as long as the tile holds them; it gets the
 * colour form ready, allocates zeroed bits and has them drawn from TileLevels, either through
 * thresholds or as runs of equal level. The pattern handed out points into those bits without
 * owning them, so it must not outlive them.
 */
#include "planes/plane_tiles.h"

#include "base/bit_rows.h"
#include "base/error.h"
#include "base/hooks.h"
#include "render/cmyk.h"
#include "render/threshold.h"

namespace vesk {
namespace {

// Under the built-in matrices the second engine takes a cell for one word of at most this many rows.
constexpr int kDeviceCellRows = 16;

// One plane's ink in a colour tile, at any pixel of the page.
struct TileLevels {
    const RenderedTile& tile;
    TileWindow window;
    int plane;

    uint8_t at(int x, int y) const {
        const size_t row = floorMod(y - window.top, window.height);
        const uint8_t* pixel =
            &tile.colourTile[(row * window.width + floorMod(x - window.left, window.width)) * tile.kind];
        // A tile of kind 1 has a single grey byte per pixel, which is widened to a colour first.
        return inkLevel(color_RgbToCmyk(tile.kind == 1 ? band_GreyRamp(*pixel) : loadRgb(pixel)), plane);
    }
};

// From the page's corner until tile and screen repeat together, or until no group can reach further.
PixelBox anchoredArea(const RenderedTile& tile, const PlaneScreen& screen) {
    const int period = tile.down.size;
    const auto [width, height] = pat_HalftoneRepeat({tile.across.size, period}, {screen.width, screen.height});
    // Rounded up to whole pattern periods: 100 lines per band, a last band of 1 and a period of 30
    // give 210 lines instead of 200.
    const int linesUsed = (page.linesPerBand * (tile.lastBand + 1) + period - 1) / period * period;
    return {0, 0, std::min(saturate(width), 32 * page.wordsPerRow) - 1, std::min(saturate(height), linesUsed) - 1};
}

PlaneTile blankTile(const PixelBox& area) {
    // Whole words are taken on both sides: columns 40 to 70 need 2 words, with the origin at
    // column 32.
    const int words = area.right / 32 - area.left / 32 + 1;
    const int rows = area.bottom - area.top + 1;
    return {Block<uint32_t>::zeroed(mem_Product(words, rows)), words, rows, {area.left & ~31, area.top}};
}

// The plane's tile, for which draw(blank tile, levels) is called unless it is there already.
template <class Draw>
std::optional<PlanePattern> providePlaneTile(RenderedTile& tile, const PixelBox& area, int plane, Draw&& draw) {
    if (!tile.planeTiles) tile.planeTiles = Shared<PlaneTiles>::make();
    if (!tile.planeTiles) return {};
    PlaneTile& bits = (*tile.planeTiles)[plane];
    if (!bits.words) {
        const TileWindow window = pat_TileWindow(tile, area);
        // If the colour form or the memory is lacking, words stays empty, so a later call tries
        // again.
        if (pat_TilePhase(tile, window)) bits = blankTile(area);
        if (!bits.words) return {};
        draw(bits, TileLevels{tile, window, plane});
    }
    return PlanePattern{bits.words.data(), bits.wordsPerRow,  bits.rows,
                        bits.origin,       band_SpanFillTile, band_SpanMaskTile};
}

void screenTile(PlaneTile& bits, const TileLevels& levels, const PlaneScreen& screen) {
    // A grey tile puts ink in the black plane alone; the other planes keep their zeroed bits.
    if (levels.tile.kind == 1 && levels.plane != kKeyPlane) return;
    uint32_t* word = bits.words.data();
    for (int y = bits.origin.y; y < bits.origin.y + bits.rows; ++y) {
        ThresholdCursor thresholds = ht_ThresholdsAt(screen, bits.origin.x, y);
        for (int x = bits.origin.x; x < bits.origin.x + 32 * bits.wordsPerRow; x += 32) {
            *word++ = thresholds.nextWord([&](int i) { return levels.at(x + i, y); });
        }
    }
}

// Only a small cell under the built-in matrices can be repeated; any other leaves the rectangle as it is.
void pat_FillCellRect(PlaneTile& bits, const PixelBox& rect, const TileFill& fill, bool device) {
    const HalftoneCell* cell = fill.cell;
    if (cell && (cell->kind != CellKind::small || !device)) return band_NoOpHookG();
    for (int y = rect.top; y <= rect.bottom; ++y) {
        uint32_t pattern = fill.ink ? ~0u : 0;
        if (cell) {
            const size_t cellRow = (page.htPhaseY + y) % std::min(cell->rows, kDeviceCellRows);
            pattern = std::rotr(cell->bits()[cellRow * cell->wordsPerRow], page.rotatedPhaseX);
        }
        uint32_t* row = &bits.words[size_t(y - bits.origin.y) * bits.wordsPerRow];
        forEachSpanWord(rect.left - bits.origin.x, rect.right - bits.origin.x,
                        [&](int word, uint32_t mask) { replaceBits(row[word], mask, pattern); });
    }
}

// Nothing is halftoned here: a run of a level between none and full is filled like the run before it.
TileFill fillForLevel(uint8_t level, const TileFill& previous, bool device) {
    if (level == 0 || level == 255) return {nullptr, level != 0};
    (device ? scan_RunHookA : scan_RunHookB)(255 - level, 1);
    return previous;
}

void pat_RenderPlaneTileB(PlaneTile& bits, const TileLevels& levels, const PatternRecordB& record) {
    const bool device = ht_MatrixSet(record.tile.matrixSet).device;
    const TileAxis& down = record.tile.down;
    const PixelBox& window = record.window;
    TileFill fill = record.firstFill;
    // Rows with the same pattern index are taken as alike, so one run covers them all and levels
    // are read from its top row only.
    for (PixelBox run = window; run.top <= window.bottom; run.top = run.bottom + 1) {
        run.bottom = run.top;
        while (run.bottom < window.bottom && down.patternIndex(run.bottom + 1) == down.patternIndex(run.top)) {
            ++run.bottom;
        }
        for (run.left = window.left; run.left <= window.right; run.left = run.right + 1) {
            const uint8_t level = levels.at(run.left, run.top);
            run.right = run.left;
            while (run.right < window.right && levels.at(run.right + 1, run.top) == level) ++run.right;
            // The fill carries over from run to run and on to the next rows. Levels 0, 128, 255,
            // 90 are filled blank, blank, solid, solid; a tile that starts with 128 takes the
            // engine's current fill.
            fill = fillForLevel(level, fill, device);
            pat_FillCellRect(bits, run, fill, device);
        }
    }
}

}  // namespace

std::optional<PlanePattern> pat_HalftoneTile(RenderedTile& tile, const PixelBox& window, int plane) {
    const PlaneScreen& screen = ht_MatrixSet(tile.matrixSet).screens[plane];
    // A page-anchored tile is rendered for an area that serves later groups too, any other for
    // this window only.
    return providePlaneTile(tile, tile.anchoredAtPage ? anchoredArea(tile, screen) : window, plane,
                            [&](PlaneTile& bits, const TileLevels& levels) { screenTile(bits, levels, screen); });
}

std::optional<PlanePattern> pat_TilePhaseB(const PatternRecordB& record) {
    const auto drawRuns = [&](PlaneTile& bits, const TileLevels& levels) {
        pat_RenderPlaneTileB(bits, levels, record);
    };
    const std::optional<PlanePattern> tile = record.tile.anchoredAtPage
                                                 ? pat_HalftoneTile(record.tile, record.window, record.plane)
                                                 : providePlaneTile(record.tile, record.window, record.plane, drawRuns);
    // Covers both ways of rendering; band_BPatternGroup then ends the play.
    if (!tile) error_OutOfMemory();
    return tile;
}

}  // namespace vesk
