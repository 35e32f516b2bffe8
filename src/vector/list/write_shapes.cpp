/*
 * Turns each shape into one command and hands it to ge_WriteToBands with its first row, its last
 * row (inclusive) and a function that prices a number of rows. Rectangles and lines go there
 * directly, while parallelograms and triangles pass through writeClippedShape, which drops those
 * outside the paint clip. A shape that leaves nothing to paint counts as success.
 */
#include "vector/list/write_shapes.h"

#include "vector/clip/paint_clip.h"
#include "vector/list/band_commands.h"

namespace vesk {
namespace {

double crossProduct(FixedPoint a, FixedPoint b) { return double(a.x) * b.y - double(a.y) * b.x; }

// A product of two fixed values carries kFixedOne twice, hence the two divisions.
double squarePixels(double fixedProduct) { return std::fabs(fixedProduct) / kFixedOne / kFixedOne; }

template <class Cost>
bool writeClippedShape(DlOpcode opcode, const FixedBox& extent, std::initializer_list<uint32_t> operands, Cost&& cost) {
    // The visible part only chooses the rows; the command is begun with the full extent and its
    // operands stay uncut.
    const FixedBox visible = intersection(extent, paintClip.bounds);
    if (isEmpty(visible)) return true;
    CommandWords command;
    if (!ge_BeginClippedCommand(command, opcode, extent)) return false;
    command.add(operands);
    return ge_WriteToBands(wholePart(visible.top), wholePart(visible.bottom), kBandHasVector, command.span(), cost);
}

// Spreads the area evenly over the height. For 32 rows of a shape with area 6400 and height 64,
// the share is 3200 >> 10 = 3, raised to 6, and 32 / 5 adds 6, which makes 12.
int64_t areaCost(int64_t rows, int64_t area, int height) {
    return rows / 5 + std::max<int64_t>(6, height > 0 ? rows * area / height >> 10 : 0);
}

}  // namespace

bool ge_FillRect(const FixedBox& box) {
    const PixelBox pixels = wholeParts(box);
    int right = roundedPart(box.right);
    if (right == pixels.left && fractionPart(box.left) >= kFixedHalf) ++right;
    if (pixels.top >= pixels.bottom || pixels.left >= right) return true;

    const uint32_t words[] = {dlCommand(DL_RECT, writer.brushMarker), packHalves(pixels.left, pixels.top),
                              packHalves(std::min<int>(right, INT16_MAX), pixels.bottom)};
    return ge_WriteToBands(pixels.top, pixels.bottom - 1, kBandHasVector, words, [&](int64_t rows) {
        const int64_t from = writer.groupMode ? wordCeiling(pixels.left) : wordFloor(pixels.left);
        const int64_t area = (wordCeiling(pixels.right) - from + 32) * rows >> 10;
        if (area < 3) return int64_t(3);
        // For 48 rows the added charge is 3 in group mode, else 4 below 32 pixels of width and 6
        // from there up.
        return area + (writer.groupMode ? rows / 16 : pixels.right - pixels.left < 32 ? rows / 12 : rows / 7);
    });
}

bool ge_FillLine(FixedPoint upper, FixedPoint lower) {
    const uint32_t words[] = {dlCommand(DL_LINE, writer.brushMarker), packPoint(wholeParts(upper)),
                              packPoint(wholeParts(lower))};
    const int64_t run = wordCeiling(wholePart(ge_FixDiv(fixSub(lower.x, upper.x), fixSub(lower.y, upper.y))));
    return ge_WriteToBands(wholePart(upper.y), wholePart(lower.y), kBandHasVector, words, [&](int64_t rows) {
        const int64_t area = rows * run >> 10;
        return (area == 0 ? 6 : area) + rows / 6;
    });
}

bool ge_FillParallelogram(FixedPoint corner, FixedPoint shortEdge, FixedPoint longEdge) {
    if (longEdge.y == 0) return true;
    // Either diagonal may hold the outermost corners, so the extent encloses both.
    const FixedBox extent = enclosing(boxOfCorners(corner, corner + shortEdge + longEdge),
                                      boxOfCorners(corner + shortEdge, corner + longEdge));
    const int area = toInt(squarePixels(crossProduct(shortEdge, longEdge)));
    const int height = wholePart(int64_t(shortEdge.y) + longEdge.y);
    return writeClippedShape(DL_PARALLELOGRAM, extent,
                             {uint32_t(corner.x), uint32_t(corner.y), uint32_t(shortEdge.x), uint32_t(shortEdge.y),
                              uint32_t(longEdge.x), uint32_t(longEdge.y)},
                             [&](int64_t rows) { return areaCost(rows, area, height); });
}

bool ge_FillTriangle(FixedPoint top, FixedPoint second, FixedPoint third) {
    // The players take the edge to the second vertex as the right one.
    const double turn = crossProduct(second - top, third - top);
    // With top (0,0), second (-4,4) and third (4,4) the turn is -32, so the two change places and
    // the right-hand vertex comes second.
    if (turn < 0) std::swap(second, third);
    // A triangle less than a pixel high is flattened onto its top row; otherwise one from 10.75 to
    // 11.25 would take in rows 10 and 11. The turn was measured before, so the area estimate keeps
    // its value.
    if (fixSub(std::max(second.y, third.y), top.y) < kFixedOne) second.y = third.y = top.y;
    const FixedBox extent = enclosing(boxOfCorners(top, second), boxOfCorners(top, third));
    const int area = toInt(squarePixels(turn) / 2);
    // The added row keeps the height of a flattened triangle at 1.
    const int height = wholePart(int64_t(extent.bottom) - extent.top) + 1;
    return writeClippedShape(DL_TRIANGLE, extent,
                             {packPoint(wholeParts(top)), packPoint(wholeParts(second)), packPoint(wholeParts(third))},
                             [&](int64_t rows) { return areaCost(rows, area, height); });
}

}  // namespace vesk
