/*
 * Draws an image record into the band being played, then lets go of pixels that later bands will
 * not read. The image's part of the band goes into imageBand first, since the clip mask and both
 * ways of painting work from it. The mask pass paints from the geometry alone and never
 * decompresses; the other forms fetch the raw rows and paint them by runs or by lines. Trimming
 * and freeing come last, once nothing reads the rows any more.
 */
#include "render/image_draw.h"

#include "render/image_band.h"

namespace vesk {
namespace {

bool mayDiscardPixels() { return bandMode.lastPass && bandMode.form != PaintForm::maskPass; }

// Rows that run up the page need only their first pixels in the bands below.
void trimForLaterBands(ImageRecord& image, RawRows& rows) {
    const ImagePlacement& placement = image.placement;
    const int nextLine = bandPlayer.band.bandBottom + 1;
    if (!placement.turned || !placement.alongRow.backward || placement.box.bottom < nextLine) return;
    const bool evenBand = bandPlayer.band.bandTop / page.linesPerBand % 2 == 0;
    if (image.storage == ImageStorage::packed || (evenBand && !imageCache.imgDecompressToHeap)) {
        // Here the samples fall as the lines go down, so the next line shows the highest one still
        // wanted: if that is sample 299, the first 300 pixels of each row are kept.
        img_TrimRecord(image, rows, placement.alongRow.sampleAt(nextLine, image.width) + 1);
    }
}

void drawImage(ImageRecord& image) {
    if (!band_RgbBeginImage(image)) return;
    if (image.placement.capturedClip && !band_RgbBuildImageMask()) return;
    if (bandMode.form == PaintForm::maskPass) return band_RgbImageRuns();
    RawRows rows;
    if (!img_CacheDecompress(image, rows)) return;
    imageBand.pixels = rows.data;
    if (image.drawsEveryRow() || bandMode.form == PaintForm::screened) {
        band_RgbImageRuns();
    } else {
        band_RgbImageLines();
    }
    if (mayDiscardPixels()) trimForLaterBands(image, rows);
}

}  // namespace

bool band_RgbBeginImage(const ImageRecord& image) {
    const ImagePlacement& placement = image.placement;
    const bool copies = bandPlayer.rop_CurrentIndex == kSourceCopyRop;
    const bool reaches = placement.lastRowReach == LastRowReach::always ||
                         (placement.lastRowReach == LastRowReach::whenCopied && copies);
    const PixelBox inBand = intersection(placement.box, bandPlayer.limits);
    const Interval pixels = placement.along(inBand);
    const Interval rows =
        placement.acrossRows.cover(0, image.rows, reaches || image.drawsEveryRow()).within(placement.across(inBand));
    if (pixels.empty() || rows.empty()) return false;
    // The masked flag is left at its default, false, so that an earlier image's mask is not
    // applied to this one.
    imageBand = {&image, nullptr, placement.boxOf(pixels, rows), reaches,
                 placement.alongRow.samplesNear(pixels, image.rowPixels)};
    return true;
}

void band_RenderImage(ImageRecord* image) {
    if (!image || !image->pixels) return;
    imageCache.beingDrawn = image;
    drawImage(*image);
    imageCache.beingDrawn = nullptr;
    // Reset here because drawImage has early returns, and before the record that imageBand points
    // to may be freed.
    imageBand = {};
    if (mayDiscardPixels() && image->placement.box.bottom <= bandPlayer.band.bandBottom) img_CacheFreeRecord(image);
}

void band_RgbCmdImage(DlCommand /*command*/) {
    ImageRecord* image = bandPlayer.cursor.pointer<ImageRecord>();
    // The pointer has been read by now, so a skipped image still moves the cursor past its
    // operand.
    if (bandMode.form == PaintForm::maskPass && !bandPlayer.readsDest && !image->tiled) return;
    band_RenderImage(image);
}

}  // namespace vesk
