// One decoded block of an image with its place on the page, as image commands refer to it.
#pragma once

#include "base/geometry.h"
#include "base/owners.h"
#include "raster/image/image_axis.h"
#include "vector/clip/clip_region.h"

namespace vesk {

constexpr uint8_t kSourceCopyRop = 204;

enum class ImageColour : uint8_t { paletteGrey, colour, directGrey };
enum class ImageStorage : uint8_t { raw, packBits, packed };

// When the last row also paints the line on which a further row would start, within the image's box. The row step is
// truncated, so the rows fall a little short of where the image ends: where the image reaches the end of that line, it
// is the image's own; where the image ends within it, it is the image's only when it is copied, since the next image
// may start there. Between two blocks it belongs to the later one.
enum class LastRowReach : uint8_t { never, whenCopied, always };

// Where an image, or one block of it, lies on the page.
struct ImagePlacement {
    ImageAxis alongRow;
    ImageAxis acrossRows;
    bool turned = false;         // source rows run up or down the page
    PixelBox box{0, 0, -1, -1};  // cut to the clip; empty when nothing is visible
    LastRowReach lastRowReach = LastRowReach::never;
    Shared<ClipRegion> capturedClip;  // none when the box is all there is to the clip

    // Between page boxes and intervals of the two axes.
    Interval along(const PixelBox& b) const { return turned ? Interval{b.top, b.bottom} : Interval{b.left, b.right}; }
    Interval across(const PixelBox& b) const { return turned ? Interval{b.left, b.right} : Interval{b.top, b.bottom}; }
    PixelBox boxOf(Interval pixels, Interval rows) const {
        return turned ? PixelBox{rows.first, pixels.first, rows.last, pixels.last}
                      : PixelBox{pixels.first, rows.first, pixels.last, rows.last};
    }
};

struct ImageRecord {
    ImageRecord* pPrev = nullptr;
    ImageRecord* pNext = nullptr;
    ImagePlacement placement;
    Block<uint8_t> pixels;
    int rows = 0;
    int width = 0;
    int rowPixels = 0;  // as stored: fewer than `width` once a turned image has been trimmed
    int bytesPerPixel = 1;
    ImageColour colourFlag = ImageColour::directGrey;
    ImageStorage storage = ImageStorage::raw;
    bool tiled = false;     // drawn inside a pattern group
    bool staysRaw = false;  // it has been unpacked for good, or has proved not to shrink

    size_t rowBytes() const { return size_t(rowPixels * bytesPerPixel); }
    size_t rawBytes() const { return rowBytes() * size_t(rows); }
    // An image of one grey pixel per row paints all its rows, however many share a line.
    bool drawsEveryRow() const { return width * bytesPerPixel == 1; }
};

}  // namespace vesk
