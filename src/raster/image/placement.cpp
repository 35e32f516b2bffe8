#include "raster/image/placement.h"

#include "base/error.h"
#include "vector/clip/paint_clip.h"
#include "vector/path/path_block.h"

namespace vesk {
namespace {

constexpr float kCoordinateLimit = 32767;
constexpr uint8_t kSlantedImageDetail = 22;

Fixed limitedToFixed(float coordinate) { return toFixed(std::clamp(coordinate, -kCoordinateLimit, kCoordinateLimit)); }

// A clip thinner than half the scale shows nothing of an image. The scale is that of a unit, not of the image, so under
// a coarse scale it would hide images that cover the clip, or the whole page; it counts up to a pixel.
bool clipHidesImage(const AffineMatrix& m) {
    const auto half = [](float scale) { return std::min(scale, 1.0f) / 2; };
    return clip_HidesEverything(half(m.a != 0 ? m.a : m.c), half(m.b != 0 ? m.b : m.d));
}

// On an axis that the page's turn reverses, the first pixel is the one before the current point.
FloatPoint firstPixel(FloatPoint at, const AffineMatrix& m) {
    const auto isFine = [](float scale) { return scale != 0 && std::fabs(scale) <= 0.5f; };
    if (!page.rotatedFeed && page.pageOrientation != 0 && (isFine(m.b) || isFine(m.d))) return at;
    const int turns = (page.currentOrientation + (page.rotatedFeed ? 3 : 0)) % 4;
    if (turns == 2 || turns == 3) at.x -= 1;
    if (turns == 1 || turns == 2) at.y -= 1;
    return at;
}

// Under a fine scale the product tends to fall just short of a whole pixel, hence the hundredth. In 16.16, and as
// wide as the coordinate range, which an image may span from one end to the other.
int64_t sideOffset(float origin, int size, float scale) {
    float offset = float(size) * scale;
    if (scale != 0 && std::fabs(scale) <= 0.9f && origin >= 0) offset += std::copysign(0.01f, offset);
    const float widest = 2 * kCoordinateLimit;
    return std::isnan(offset) ? 0 : int64_t(double(std::clamp(offset, -widest, widest)) * kFixedOne);
}

// From the origin's coordinate to that of the last pixel. The far edge is cut to the coordinate range itself, not to a
// distance from the origin.
Fixed farCoordinate(float origin, PixelPoint size, float scaleOfWidth, float scaleOfHeight) {
    constexpr int64_t limit = int64_t(kCoordinateLimit) * kFixedOne;
    const int64_t near = limitedToFixed(origin);
    const int64_t far = near + sideOffset(origin, size.x, scaleOfWidth) + sideOffset(origin, size.y, scaleOfHeight);
    const int64_t extent = std::clamp(far, -limit, limit) - near;
    const int64_t lastPixel = magnitude(extent) < kFixedOne ? 0 : extent < 0 ? -kFixedOne : kFixedOne;
    return Fixed(near + extent - lastPixel);
}

FixedBox img_DeviceBox(FloatPoint origin, PixelPoint size, const AffineMatrix& m) {
    return boxOfCorners<Fixed>({limitedToFixed(origin.x), limitedToFixed(origin.y)},
                               {farCoordinate(origin.x, size, m.a, m.c), farCoordinate(origin.y, size, m.b, m.d)});
}

// `last` is a pixel and `clipEnd` an edge. A clip thinner than a pixel still lets one through.
Interval cutToClip(Fixed first, Fixed last, Fixed clipStart, Fixed clipEnd) {
    if (clipEnd < clipStart) return {0, -1};
    const int lastInClip = std::max(roundedPart(clipEnd) - 1, wholePart(clipStart));
    return {wholePart(std::max(first, clipStart)), last < clipEnd ? wholePart(last) : lastInClip};
}

PixelBox cutToClip(const FixedBox& box, const FixedBox& clip) {
    const Interval columns = cutToClip(box.left, box.right, clip.left, clip.right);
    const Interval lines = cutToClip(box.top, box.bottom, clip.top, clip.bottom);
    return {columns.first, lines.first, columns.last, lines.last};
}

ImageAxis axisOf(float origin, float scale, int destinationSize, int sourceSize) {
    return ImageAxis::from(limitedToFixed(origin), toFixed(scale * float(destinationSize) / float(sourceSize)),
                           scale < 0);
}

// `extent` is the image's size across its rows in 16.16, as the scale gives it before the step is truncated.
LastRowReach lastRowReach(const ImageAxis& axis, int rows, double extent) {
    const bool coversNoLine = axis.cell(rows) == axis.cell(0);
    // A position counts for the line that it lies in, so going backward a fraction has already crossed into it.
    const bool entersLine = axis.backward && axis.start % kFixedOne == 0 && axis.position(rows) % kFixedOne != 0;
    constexpr double kScaleRounding = 16;  // of the extent, which comes from floats
    const double lineEnd = double((int64_t(axis.cell(rows)) + 1) * kFixedOne);
    const bool endsWithLine = double(axis.start) + extent + kScaleRounding >= lineEnd;
    return coversNoLine || entersLine || endsWithLine ? LastRowReach::always : LastRowReach::whenCopied;
}

Shared<ClipRegion> regionOfStrips() {
    Shared<ClipRegion> region = Shared<ClipRegion>::make();
    if (!region) return {};
    for (const FixedBox& strip : paintClip.boxes()) {
        if (!region->trapezoids.push(trapezoidOfBox(strip))) return {};
    }
    std::ranges::sort(region->trapezoids, {}, &RegionTrapezoid::leftBound);
    const RegionRow row{paintClip.bounds.top, paintClip.bounds.bottom, 0, uint32_t(region->trapezoids.size())};
    return region->rows.push(row) ? region : Shared<ClipRegion>();
}

// A region never changes while it is shared, so to hold it is to capture it.
int img_CaptureClip(ImagePlacement& placement) {
    if (paintClip.paintClipMode == PaintClipMode::insideRectangle || isEmpty(placement.box)) return 1;
    placement.capturedClip = paintClip.paintClipMode == PaintClipMode::region ? pathBlock.clipRegion : regionOfStrips();
    return placement.capturedClip ? 1 : error_OutOfMemory();
}

}  // namespace

int img_PlaceImage(PixelPoint sourceSize, PixelPoint destinationSize, ImagePlacement& placement) {
    const AffineMatrix& m = graphicsState.ctm;
    const bool hidden = clipHidesImage(m);
    if (!hidden && !ge_SetupPaintClip()) return error_OutOfMemory();
    if (!nearlyKeepsAxes(m)) return error_SetDetailed(Error::InternalError, Subsystem::image, kSlantedImageDetail);
    placement = {};
    if (hidden || pathBlock.currentPath.empty()) return 1;

    const FloatPoint origin = firstPixel(pathBlock.currentPath.last().at, m);
    const bool turned = std::fabs(m.b) + std::fabs(m.c) > std::fabs(m.a) + std::fabs(m.d);
    placement.turned = turned;
    placement.alongRow = axisOf(turned ? origin.y : origin.x, turned ? m.b : m.a, destinationSize.x, sourceSize.x);
    placement.acrossRows = axisOf(turned ? origin.x : origin.y, turned ? m.c : m.d, destinationSize.y, sourceSize.y);
    const double extent = std::fabs(double(destinationSize.y) * double(turned ? m.c : m.d)) * kFixedOne;
    placement.lastRowReach = lastRowReach(placement.acrossRows, sourceSize.y, extent);
    placement.box = cutToClip(img_DeviceBox(origin, destinationSize, m), paintClip.bounds);
    return img_CaptureClip(placement);
}

void img_BlockBox(ImageRecord& record, const ImagePlacement& image, int firstRow, bool closesImage) {
    ImagePlacement& block = record.placement = image;
    block.acrossRows = image.acrossRows.beginningAt(firstRow);
    if (!closesImage) block.lastRowReach = LastRowReach::never;
    const Interval pixels = block.alongRow.cover(0, record.width, true);
    const Interval rows = block.acrossRows.cover(0, record.rows, closesImage || record.drawsEveryRow());
    block.box = intersection(image.box, block.boxOf(pixels, rows));
}

}  // namespace vesk
