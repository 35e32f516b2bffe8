// An image as runs of equal source pixels.
#include "base/bytes.h"
#include "render/image_band.h"
#include "render/image_screen.h"
#include "render/image_spans.h"

namespace vesk {
namespace {

// Empty for a row that gives way to the next one on the same line.
Interval linesOfRow(int row) {
    const ImageRecord& image = *imageBand.image;
    const ImageAxis& axis = image.placement.acrossRows;
    // Where every row is to be drawn, a row that shares its cell with the next one still gets that
    // line.
    const bool reach = (row + 1 == image.rows && imageBand.lastRowReaches) ||
                       (image.drawsEveryRow() && axis.cell(row) == axis.cell(row + 1));
    return axis.cover(row, row + 1, reach).within(image.placement.across(imageBand.box));
}

void paintRunSpan(int y, int x0, int x1) {
    if (bandMode.form == PaintForm::maskPass) {
        band_RgbMaskImageRect({x0, y, x1, y});
    } else if (bandMode.form == PaintForm::screened) {
        band_ScreenImageSpan(y, x0, x1);
    } else if (imageBand.image->tiled) {
        band_RgbSpanTiled(y, x0, x1);
    } else {
        band_RgbSpanSource(y, x0, x1);
    }
}

}  // namespace

void img_ThresholdToMask(int y0, int y1, int x0, int x1) {
    // An enlarged pixel at the edge can cover columns beyond the box, where the clip mask is not
    // valid. A pixel that shows on no column leaves an empty run.
    const PixelBox run = intersection({x0, y0, x1, y1}, imageBand.box);
    if (isEmpty(run)) return;
    for (int y = run.top; y <= run.bottom; ++y) {
        band_ForEachVisibleSpan(y, run.left, run.right, [y](int first, int last) { paintRunSpan(y, first, last); });
    }
}

// Each run goes from first up to, but not including, end. Source columns 3 to 8 coloured A A B B B
// A give the runs 3 to 4, 5 to 7 and 8 alone. In the mask pass every pixel reads as 0, so the
// whole row is one run.
void band_RgbImageRow(int row) {
    const ImageRecord& image = *imageBand.image;
    const Interval lines = linesOfRow(row);
    if (lines.empty()) return;
    const auto [imgStart, imgLast] = imageBand.sourceColumns;
    const std::span<const uint8_t> inks = band_RgbRowToCmyk(row);
    for (int first = imgStart, end = first; first <= imgLast; first = end) {
        bandPlayer.sourceColour = band_ImagePixel(row, first);
        // The inks begin at imgStart with four bytes a pixel, so column imgStart + 2 reads from
        // byte 8. Those of the first pixel serve the whole run, since they depend only on its
        // colour while ROP and brush stay the same.
        if (!inks.empty()) imageScreening.sourceInks = loadLittle<Cmyk>(&inks[4 * size_t(first - imgStart)]);
        while (end <= imgLast && band_ImagePixel(row, end) == bandPlayer.sourceColour) ++end;
        const Interval columns = image.placement.alongRow.cover(first, end, end == image.width);
        const PixelBox run = image.placement.boxOf(columns, lines);
        img_ThresholdToMask(run.top, run.bottom, run.left, run.right);
    }
    if (!inks.empty()) band_ReturnWorkBuffer(WorkBuffer::cmykTail);
}

void band_RgbImageRuns() {
    const ImagePlacement& placement = imageBand.image->placement;
    const Interval rows = placement.acrossRows.samplesNear(placement.across(imageBand.box), imageBand.image->rows);
    // Ascending order matters where two rows share a line: the later row is painted after the
    // earlier one.
    for (int row = rows.first; row <= rows.last; ++row) band_RgbImageRow(row);
}

}  // namespace vesk
