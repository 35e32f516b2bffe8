// The captured clip of an image as one bit per band pixel.
#include "render/image_band.h"

namespace vesk {
namespace {

// A trapezoid marks every line that it touches, so that no line is lost between two of them.
Interval touchedLines(const RegionTrapezoid& trapezoid) {
    return {wholePart(trapezoid.yTop), wholePart(int64_t(trapezoid.yBottom) - 1)};
}

// Measures the sides at the line's centre, or at the trapezoid's nearer end when the centre lies
// outside it. Sides at 10.2 and 13.6 give columns 10 to 13; sides at 10.2 and 10.4 both round to
// 10, and the maximum keeps column 10 for such a sliver.
Interval markedColumns(const RegionTrapezoid& trapezoid, int y) {
    const Fixed level = std::clamp(pixelsToFixed(y) + kFixedHalf, trapezoid.yTop, trapezoid.yBottom);
    const Fixed depth = fixSub(level, trapezoid.yTop);
    const int left = roundedPart(sideX(trapezoid.left, depth));
    return {left, std::max(roundedPart(sideX(trapezoid.right, depth)) - 1, left)};
}

void markTrapezoid(const RegionTrapezoid& trapezoid, const PixelBox& box) {
    if (trapezoid.hasNoArea()) return;
    const Interval lines = touchedLines(trapezoid).within({box.top, box.bottom});
    for (int y = lines.first; y <= lines.last; ++y) {
        const Interval columns = markedColumns(trapezoid, y).within({box.left, box.right});
        if (!columns.empty()) setBitRun(band_ImageMaskRow(y), columns.first, columns.last);
    }
}

// An upright trapezoid marks the same columns on every line.
bool marksWholeBox(const RegionTrapezoid& trapezoid, const PixelBox& box) {
    if (trapezoid.hasNoArea() || !trapezoid.isUpright()) return false;
    const Interval lines = touchedLines(trapezoid);
    const Interval columns = markedColumns(trapezoid, box.top);
    return lines.first <= box.top && lines.last >= box.bottom && columns.first <= box.left && columns.last >= box.right;
}

}  // namespace

bool band_RgbBuildImageMask() {
    const PixelBox& box = imageBand.box;
    const ClipRegion& clip = *imageBand.image->placement.capturedClip;
    // One pixel more on the left, because rounding can carry a trapezoid into the box: sides at
    // 9.6 and 9.8 lie left of column 10 and yet mark it.
    const FixedBox reach = pixelsToFixed({box.left - 1, box.top, box.right + 1, box.bottom + 1});
    // The visitor ends the walk at the first trapezoid that covers the box alone, and the walk
    // then returns false: no mask is needed. Trapezoids that cover the box only together still get
    // one.
    imageBand.masked =
        ge_WalkRegion(clip, reach, [&](const RegionTrapezoid& trapezoid) { return !marksWholeBox(trapezoid, box); });
    if (!imageBand.masked) return true;
    Block<uint32_t>& mask = imageCache.ImageClipMask;
    if (!mask) mask = Block<uint32_t>::allocate(kBandPixels / 32);
    if (!mask) return false;
    for (int y = box.top; y <= box.bottom; ++y) {
        // Clears just the words that the box touches, words 1 to 3 for columns 40 to 100. Other
        // words may hold an earlier image's bits, so readers must stay within the box.
        std::fill(band_ImageMaskRow(y) + box.left / 32, band_ImageMaskRow(y) + box.right / 32 + 1, 0);
    }
    return ge_WalkRegion(clip, reach, [&](const RegionTrapezoid& trapezoid) {
        markTrapezoid(trapezoid, box);
        return true;
    });
}

}  // namespace vesk
