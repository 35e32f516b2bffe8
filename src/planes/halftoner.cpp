/*
 * Makes plane bits by comparing ink levels with screen thresholds, a pixel getting ink where its
 * level reaches the threshold. A band is done for all its planes at once, replacing marked pixels
 * only, or one plane at a time in whole words. Either way each pixel's own screen set applies if
 * the screen index is enabled, and otherwise the current one. ht_ExtractNeutralGrey also sets
 * neutralBox, the region that ht_HalftonePlane works on unless whole bands are requested, so it
 * has to come first where that box is wanted.
 */
#include "planes/halftoner.h"

#include <utility>

#include "base/bit_rows.h"
#include "base/rgb.h"
#include "raster/color/color_state.h"
#include "render/band_buffers.h"
#include "render/screen_index.h"
#include "render/threshold.h"

namespace vesk {
namespace {

// The 32 pixels of one plane word.
struct ContoneWord {
    int x, y;      // of the first, on the page
    size_t index;  // of the word in a plane

    ContoneWord(int band, int row, int word)
        : x(32 * word), y(band * page.linesPerBand + row), index(size_t(row) * page.wordsPerRow + word) {}

    // With 10 words to a row, word 3 of row 2 has index 23, and its first pixel starts at byte 4 *
    // 32 * 23 = 2944.
    uint8_t level(int pixel, int plane) const { return bandBuffers.BandCmykBuffer[4 * (32 * index + pixel) + plane]; }

    bool isBlank(int plane) const {
        uint8_t any = 0;
        for (int pixel = 0; pixel < 32; ++pixel) any |= level(pixel, plane);
        return any == 0;
    }
};

uint32_t screenWithCurrentSet(const ContoneWord& word, int plane) {
    const PlaneScreen& screen = ht_MatrixSet(colorState.matrixSet).screens[plane];
    return ht_ThresholdsAt(screen, word.x, word.y).nextWord([&](int pixel) { return word.level(pixel, plane); });
}

// A pixel without a screen gets no ink.
uint32_t screenWithIndexedSets(const ContoneWord& word, int plane) {
    uint32_t bits = 0;
    // Neighbouring pixels may be under different screen sets, so the thresholds are looked up
    // afresh for each pixel rather than stepped.
    for (int pixel = 0; pixel < 32; ++pixel) {
        const ScreenSet* set = screenIndex.ScreenSetTable[screenIndex.BandScreenIndexPlane[32 * word.index + pixel]];
        const bool ink =
            set && word.level(pixel, plane) >= ht_ThresholdsAt((*set)[plane], word.x + pixel, word.y).next();
        // The first pixel ends up in the highest bit.
        bits = bits << 1 | ink;
    }
    return bits;
}

using ScreenWord = uint32_t (*)(const ContoneWord& word, int plane);

void halftoneMarked(int band, ScreenWord screenWord) {
    const PixelBox& box = halftoner.bandContentBox;
    for (int row = box.top; row < box.bottom && box.left < box.right; ++row) {
        // The box excludes its right column while the span includes it, hence the 1; the loop
        // condition keeps a box without columns away from here.
        forEachSpanWord(box.left, box.right - 1, [&](int column, uint32_t inBox) {
            const ContoneWord word(band, row, column);
            const uint32_t marked = bandBuffers.BandPaintedMask[word.index] & inBox;
            for (int slot = 0; slot < halftoner.planeCount && marked != 0; ++slot) {
                replaceBits(halftoner.htPlaneBits[slot][word.index], marked, screenWord(word, ht_PlaneOfSlot(slot)));
            }
        });
    }
}

void ht_HalftoneBandIndexed(int band) { halftoneMarked(band, screenWithIndexedSets); }

template <size_t... slot>
auto thresholdsBySlot(const ScreenSet& screens, int x, int y, std::index_sequence<slot...> /*slots*/) {
    return std::array{ht_ThresholdsAt(screens[ht_PlaneOfSlot(slot)], x, y)...};
}

// Under one screen set the thresholds are stepped along each row, and every plane's bits of a word are gathered in one
// pass over its pixels. A word whose pixels are all marked is stored without being read.
template <size_t kSlots>
void halftoneWithCurrentSet(int band) {
    const PixelBox& box = halftoner.bandContentBox;
    const ScreenSet& screens = ht_MatrixSet(colorState.matrixSet).screens;
    const uint8_t* inks = bandBuffers.BandCmykBuffer.data();
    const uint32_t* marks = bandBuffers.BandPaintedMask.data();
    for (int row = box.top; row < box.bottom && box.left < box.right; ++row) {
        // Each word steps the cursors by 32 pixels, so they start at the word's first pixel and
        // not at the box: for a left of 40 that is 32.
        auto thresholds = thresholdsBySlot(screens, box.left & ~31, band * page.linesPerBand + row,
                                           std::make_index_sequence<kSlots>());
        const size_t rowStart = size_t(row) * page.wordsPerRow;
        forEachSpanWord(box.left, box.right - 1, [&](int column, uint32_t inBox) {
            const size_t index = rowStart + column;
            const uint32_t marked = marks[index] & inBox;
            if (marked == 0) {
                // The cursors must pass the unmarked word too, or the words after it would get the
                // thresholds of the wrong columns.
                for (ThresholdCursor& cursor : thresholds) cursor.skip(32);
                return;
            }
            std::array<uint32_t, kSlots> bits{};
            const uint8_t* pixel = inks + 128 * index;
            for (int i = 0; i < 32; ++i, pixel += 4) {
                for (size_t slot = 0; slot < kSlots; ++slot) {
                    // Unmarked pixels are compared as well, which keeps the cursors in step;
                    // replaceBits leaves them out later.
                    bits[slot] = bits[slot] << 1 | (pixel[ht_PlaneOfSlot(int(slot))] >= thresholds[slot].next());
                }
            }
            for (size_t slot = 0; slot < kSlots; ++slot) {
                uint32_t& plane = halftoner.htPlaneBits[slot][index];
                marked == ~0u ? void(plane = bits[slot]) : replaceBits(plane, marked, bits[slot]);
            }
        });
    }
}

template <class Visit>
void forEachWordOf(const PixelBox& region, int band, Visit&& visit) {
    // The columns are widened to whole words. An empty box such as 0, 0, -1, -1 is stopped by its
    // rows alone: -1 / 32 is 0, so the inner loop would still visit one word.
    for (int row = region.top; row <= region.bottom; ++row) {
        for (int word = region.left / 32; word <= region.right / 32; ++word) visit(ContoneWord(band, row, word));
    }
}

void ht_HalftonePlaneIndexed(const PixelBox& region, int band, int plane) {
    forEachWordOf(region, band, [plane](const ContoneWord& word) {
        halftoner.htPlaneTarget[word.index] = screenWithIndexedSets(word, plane);
    });
}

PixelBox wholeBand() { return {0, 0, 32 * page.wordsPerRow - 1, page.linesPerBand - 1}; }

}  // namespace

void ht_HalftoneBand(int band) {
    if (screenIndex.enabled()) return ht_HalftoneBandIndexed(band);
    // A plane count other than 1 is taken as kPlaneCount.
    halftoner.planeCount == 1 ? halftoneWithCurrentSet<1>(band) : halftoneWithCurrentSet<kPlaneCount>(band);
}

void ht_HalftonePlane(int band, int slot) {
    if (slot < 0 || slot >= kPlaneCount) return;
    const int plane = ht_PlaneOfSlot(slot);
    const PixelBox region = halftoner.planeOutputRequest ? wholeBand() : halftoner.neutralBox;
    if (screenIndex.enabled()) return ht_HalftonePlaneIndexed(region, band, plane);
    forEachWordOf(region, band, [plane](const ContoneWord& word) {
        // A word without ink in this plane is not stored, so htPlaneTarget keeps what it held
        // there.
        if (!word.isBlank(plane)) halftoner.htPlaneTarget[word.index] = screenWithCurrentSet(word, plane);
    });
}

bool ht_CheckNeutralBuffers() { return halftoner.tagEnable && bandBuffers.BandTagPlane && bandBuffers.BandGreyPlane; }

void ht_ExtractNeutralGrey() {
    if (!ht_CheckNeutralBuffers()) return;
    // neutralBox becomes the whole band in every mode; only the search below is narrowed to the
    // content.
    PixelBox region = halftoner.neutralBox = wholeBand();
    if (halftoner.outputMode == OutputMode::halftone) {
        const PixelBox& content = halftoner.bandContentBox;
        region = {content.left, content.top, content.right - 1, content.bottom - 1};
    }
    for (int row = region.top; row <= region.bottom; ++row) {
        const size_t rowStart = size_t(row) * 32 * page.wordsPerRow;
        for (int x = region.left; x <= region.right; ++x) {
            const uint8_t* pixel = &bandBuffers.BandRgbBuffer[3 * (rowStart + x)];
            const bool painted = Tag(bandBuffers.BandTagPlane[rowStart + x]) != Tag::unpainted;
            // The pixel is grey if its colour equals the grey that its first byte stands for; that
            // byte then tells the whole colour.
            if (painted && loadRgb(pixel) == band_GreyRamp(*pixel)) bandBuffers.BandGreyPlane[rowStart + x] = *pixel;
        }
    }
}

}  // namespace vesk
