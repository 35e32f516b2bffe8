// The image that is being drawn into the band: its visible part, its clip mask, and the two ways of painting it.
#pragma once

#include "base/bit_rows.h"
#include "raster/image/image_cache.h"
#include "render/player.h"

namespace vesk {

struct ImageBandState {
    const ImageRecord* image = nullptr;
    const uint8_t* pixels = nullptr;  // raw rows; none in the mask pass, where only the geometry matters
    PixelBox box{};                   // what the image paints of this band
    bool lastRowReaches = false;
    Interval sourceColumns{};  // those of each row that can show in the box
    bool masked = false;       // ImageClipMask tells which pixels of the box the captured clip lets through
};

inline ImageBandState imageBand;

inline Rgb band_ImagePixel(int row, int column) {
    if (!imageBand.pixels) return 0;
    const ImageRecord& image = *imageBand.image;
    const uint8_t* pixel = imageBand.pixels + size_t(row) * image.rowBytes() + column * image.bytesPerPixel;
    return image.bytesPerPixel == 3 ? loadRgb(pixel) : band_GreyRamp(*pixel);
}

// Takes the image's place in the player's band; false when it paints nothing there.
bool band_RgbBeginImage(const ImageRecord& image);

// Marks the pixels of the box that the captured clip lets through, unless it lets through all of them. False when
// memory has run out.
bool band_RgbBuildImageMask();

inline uint32_t* band_ImageMaskRow(int y) {
    return &imageCache.ImageClipMask[size_t((y - bandPlayer.band.bandTop) * bandPlayer.band.wordsPerRow)];
}

// Calls paint(first, last) for the parts of x0..x1 on line y, all within the box, that the clip lets through.
template <class Paint>
void band_ForEachVisibleSpan(int y, int x0, int x1, Paint&& paint) {
    if (imageBand.masked) return forEachBitRun(band_ImageMaskRow(y), x0, x1, paint);
    paint(x0, x1);
}

// The general way: each source row is cut into runs of equal pixels, and each run is painted as one rectangle.
void band_RgbImageRuns();
void band_RgbImageRow(int row);
// Paints lines y0..y1 and columns x0..x1 in the player's source colour; in the other forms marks or screens them.
void img_ThresholdToMask(int y0, int y1, int x0, int x1);

// The fast way to the same pixels: each line is scaled once. Not for an image that draws every row.
void band_RgbImageLines();

}  // namespace vesk
