// The captured clip of an image as one bit per band pixel.
#include "render/image_band.h"

namespace vesk {
namespace {

// A trapezoid marks every line that it touches, so that no line is lost between two of them.
void markTrapezoid(const RegionTrapezoid& trapezoid, const PixelBox& box) {
    if (trapezoid.hasNoArea()) return;
    const Interval touched{wholePart(trapezoid.yTop), wholePart(int64_t(trapezoid.yBottom) - 1)};
    const Interval lines = touched.within({box.top, box.bottom});
    for (int y = lines.first; y <= lines.last; ++y) {
        const Fixed level = std::clamp(pixelsToFixed(y) + kFixedHalf, trapezoid.yTop, trapezoid.yBottom);
        const Fixed depth = fixSub(level, trapezoid.yTop);
        const int left = roundedPart(sideX(trapezoid.left, depth));
        const int right = std::max(roundedPart(sideX(trapezoid.right, depth)) - 1, left);
        const Interval columns = Interval{left, right}.within({box.left, box.right});
        if (!columns.empty()) setBitRun(band_ImageMaskRow(y), columns.first, columns.last);
    }
}

}  // namespace

bool band_RgbBuildImageMask() {
    Block<uint32_t>& mask = imageCache.ImageClipMask;
    if (!mask) mask = Block<uint32_t>::allocate(kBandPixels / 32);
    if (!mask) return false;
    const PixelBox& box = imageBand.box;
    for (int y = box.top; y <= box.bottom; ++y) {
        std::fill(band_ImageMaskRow(y) + box.left / 32, band_ImageMaskRow(y) + box.right / 32 + 1, 0);
    }
    const FixedBox reach = pixelsToFixed({box.left - 1, box.top, box.right + 1, box.bottom + 1});
    return ge_WalkRegion(*imageBand.image->placement.capturedClip, reach, [&](const RegionTrapezoid& trapezoid) {
        markTrapezoid(trapezoid, box);
        return true;
    });
}

}  // namespace vesk
