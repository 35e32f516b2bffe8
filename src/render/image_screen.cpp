/*
 * Turns image pixels into inks and the inks into bits of the one-bit planes. A source row is
 * converted once, then each run's inks are compared with the screen thresholds at the page
 * position of each pixel. The run painter puts the current inks into imageScreening.sourceInks
 * between the two steps.
 */
#include "render/image_screen.h"

#include "base/bytes.h"
#include "render/image_band.h"
#include "render/rop.h"
#include "render/threshold.h"

namespace vesk {

std::span<const uint8_t> band_RgbRowToCmyk(int row) {
    if (bandMode.form != PaintForm::screened) return {};
    const std::span<uint8_t> inks = band_BorrowWorkBuffer(WorkBuffer::cmykTail);
    const auto [imgStart, imgLast] = imageBand.sourceColumns;
    const uint8_t rop = imageScreening.combines ? bandPlayer.rop_CurrentIndex : kSourceCopyRop;
    for (int column = imgStart; column <= imgLast && !inks.empty(); ++column) {
        // The destination is white, as on blank paper. Without combining, the copy ROP passes the
        // source colour through unchanged.
        const Rgb onPaper = rop_Apply(rop, bandPlayer.brushColour, band_ImagePixel(row, column), kWhite);
        storeLittle(&inks[4 * size_t(column - imgStart)], color_RgbToCmyk(onPaper));
    }
    return inks;
}

void band_ScreenImageSpan(int y, int x0, int x1) {
    const ScreenSet& screens = bandPlayer.currentScreenSet ? *bandPlayer.currentScreenSet : ht_MatrixSet({}).screens;
    const size_t rowStart = size_t(y - bandPlayer.band.bandTop) * bandPlayer.band.wordsPerRow;
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        if (!imageScreening.planes[plane]) continue;
        uint32_t* row = imageScreening.planes[plane] + rowStart;
        const uint8_t level = inkLevel(imageScreening.sourceInks, plane);
        ThresholdCursor thresholds = ht_ThresholdsAt(screens[plane], x0, y);
        for (int x = x0; x <= x1; ++x) {
            // Writes the bit either way, replacing what the plane held: level 128 against
            // thresholds 100, 128 and 200 gives set, set, clear. The highest bit is leftmost, so
            // column 37 is the sixth bit of word 1.
            replaceBits(row[x >> 5], 0x80000000u >> (x & 31), level >= thresholds.next() ? ~0u : 0);
        }
    }
}

}  // namespace vesk
