#include "vector/list/write_masks.h"

#include "vector/clip/paint_clip.h"
#include "vector/clip/trapezoid_clip.h"
#include "vector/list/write_trapezoids.h"
#include "vector/path/path_block.h"

namespace vesk {
namespace {

struct MaskObject {
    const void* curMaskObject;
    FixedBox box;
    bool isGlyph;
    int64_t unpackCost;
};

// The object whose pieces the clip is handing back.
const MaskObject* beingCut = nullptr;

void addOperands(CommandWords& command, const MaskObject& mask) {
    command.add({packHalves(wholePart(mask.box.left), wholePart(mask.box.top)), lowWord(mask.curMaskObject),
                 highWord(mask.curMaskObject)});
}

// A piece paints what a fill of it would paint: each row that its bottom lies in, from the pixel whose middle is the
// first on or right of the left side to the last left of the right side. A fill refuses a piece within a row or
// thinner than half a pixel, so pieces that meet share no pixel and a clip's edge keeps the pixels that it keeps for a
// fill. The players paint a mask's piece from the column of its left x to that of its right, both included, so both
// sides move in by half a pixel.
//
// The list holds a mask's piece in whole pixels at its top and bottom rows, and the players step its sides between
// them, which can stray by a pixel from the sides of the fill, and take its last row from its bottom alone. So a
// slanted piece is written a row at a time, each row as the fill paints it: from the x values of its bottom, or in a
// piece of a single row that begins part of the way down, from the wider of its two ends.
bool writePiece(const FillTrapezoid& given) {
    if (staysInOneRow(given) || isSliver(given)) return true;
    FillTrapezoid piece = given;
    for (Fixed* x : {&piece.left.top, &piece.left.bottom}) *x = fixAdd(*x, kFixedHalf);
    for (Fixed* x : {&piece.right.top, &piece.right.bottom}) *x = fixSub(*x, kFixedHalf);

    const MaskObject& mask = *beingCut;
    TrapezoidOwner owner;
    owner.header.add({markedCommand(mask.isGlyph ? DL_GLYPH_TRAPS : DL_STAMP_TRAPS)});
    addOperands(owner.header, mask);
    owner.content |= mask.isGlyph ? kBandHasMask : 0;
    owner.extraCost = mask.unpackCost;
    if (piece.isUpright()) return ge_WriteTrapezoid(piece, owner);
    const int firstRow = wholePart(piece.yTop), lastRow = wholePart(piece.yBottom) - 1;
    const bool widens = firstRow == lastRow && fractionPart(piece.yTop) != 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        const Fixed top = pixelsToFixed(row), bottom = pixelsToFixed(row + 1);
        const Fixed depth = fixSub(bottom, piece.yTop);
        Fixed left = sideX(piece.left, depth), right = sideX(piece.right, depth);
        if (widens) left = std::min(left, piece.left.top), right = std::max(right, piece.right.top);
        if (!ge_WriteTrapezoid({top, bottom, {left, left, 0}, {right, right, 0}}, owner)) return false;
    }
    return true;
}

// The object's pixels as the box that a fill of them would have.
FixedBox fillBoxOf(const MaskObject& mask) {
    const PixelBox pixels = wholeParts(mask.box);
    return pixelsToFixed(PixelBox{pixels.left, pixels.top, pixels.right + 1, pixels.bottom + 1});
}

bool writeRectPiece(const FixedBox& box) { return writePiece(trapezoidOfBox(box)); }

// `cut` hands each piece of the object to fillOutputs.
template <class Cut>
bool writeInPieces(const MaskObject& mask, Cut&& cut) {
    const BandRange bands = ge_BandsOfRows(wholePart(mask.box.top), wholePart(mask.box.bottom));
    ge_CloseTrapLists(bands);
    beingCut = &mask;
    const FillOutputs callers = std::exchange(fillOutputs, {writePiece, nullptr, writeRectPiece});
    const bool written = cut();
    fillOutputs = callers;
    beingCut = nullptr;
    ge_CloseTrapLists(bands);
    return written;
}

bool writeUnderClip(const MaskObject& mask) {
    const FixedBox box = fillBoxOf(mask);
    return writeInPieces(mask, [&] {
        const auto cutByStrip = [&](const FixedBox& strip) {
            const FixedBox visible = intersection(strip, box);
            return isEmpty(visible) || writePiece(trapezoidOfBox(visible));
        };
        const auto cutByRegion = [&](const RegionTrapezoid& part) { return ge_ClipTrapezoid(part, box); };
        return paintClip.paintClipMode == PaintClipMode::region ? ge_WalkRegion(*pathBlock.clipRegion, box, cutByRegion)
                                                                : std::ranges::all_of(paintClip.boxes(), cutByStrip);
    });
}

bool writeWhole(const MaskObject& mask) {
    const FixedBox visibleBox = intersection(mask.box, paintClip.bounds);
    if (isEmpty(visibleBox)) return true;
    CommandWords command;
    if (!ge_BeginClippedCommand(command, mask.isGlyph ? DL_GLYPH : DL_STAMP, mask.box)) return false;
    addOperands(command, mask);
    const PixelBox visible = wholeParts(visibleBox);
    return ge_WriteToBands(visible.top, visible.bottom, kBandHasMask, command.span(), [&](int64_t rows) -> int64_t {
        const int64_t from = wordFloor(visible.left);
        if (writer.groupMode)
            return mask.unpackCost + rows / 16 + ((wordFloor(visible.right) - from + 64) * rows >> 10);
        if (writer.bigStampNoCost) return 0;
        return mask.unpackCost + rows / 5 + std::max<int64_t>(5, (wordCeiling(visible.right) - from + 32) * rows >> 10);
    });
}

// A pen stamp or glyph of which the clip hides nothing is written as it is without a clip; its pieces would paint just
// what the whole paints. Nearly all text and strokes under a producer's clip to the page, which is kept as a region, go
// this way.
bool writeMask(const MaskObject& mask) {
    const bool whole = paintClip.paintClipMode == PaintClipMode::insideRectangle || ge_ClipHidesNothingOf(mask.box);
    return whole ? writeWhole(mask) : writeUnderClip(mask);
}

// A cut stamp keeps the pixels whose middles lie on the kept side of every cut. Its pieces are sampled at the bottom
// of each row, so each cut moves down by half a pixel. Only cuts that take some pixel away are made.
bool writeCut(const MaskObject& mask, std::span<const StampCut> cuts) {
    const FixedBox box = fillBoxOf(mask);
    const double left = box.left, top = box.top, right = box.right, bottom = box.bottom;
    const auto middleOf = [](double side, double towards) { return side + std::copysign(kFixedHalf, towards - side); };
    const std::array<Point<double>, 4> middles = {{{middleOf(left, right), middleOf(top, bottom)},
                                                   {middleOf(right, left), middleOf(top, bottom)},
                                                   {middleOf(right, left), middleOf(bottom, top)},
                                                   {middleOf(left, right), middleOf(bottom, top)}}};
    ConvexOutline outline = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    bool cutsSome = false;
    for (const StampCut& cut : cuts) {
        const Point<double> through = {double(cut.through.x), double(cut.through.y)};
        const Point<double> inward = {double(cut.inward.x), double(cut.inward.y)};
        const auto kept = std::ranges::count_if(
            middles, [&](Point<double> p) { return (p.x - through.x) * inward.x + (p.y - through.y) * inward.y >= 0; });
        if (kept == 0) return true;
        if (kept == std::ssize(middles)) continue;
        cutsSome = true;
        outline.keep({through.x, through.y + kFixedHalf}, inward);
    }
    if (!cutsSome) return writeMask(mask);
    return writeInPieces(mask, [&] { return outline.forEachPiece(ge_ClipToPaintClip); });
}

}  // namespace

bool ge_FillMaskObject(const FixedBox& box, CachedGlyph& glyph) {
    if (glyph.width == 0 || glyph.height == 0) return true;
    if (writer.groupMode && !ge_EmitBBox(box)) return !memoryState.memFailed;
    const BandRange bands = ge_BandsOfRows(wholePart(box.top), wholePart(box.bottom));
    glyph.lastBand = uint8_t(std::max<int>(glyph.lastBand, bands.last));
    return writeMask({&glyph, box, true, 0});
}

bool ge_FillMaskObject(const FixedBox& box, const PenStamp& stamp, std::span<const StampCut> cuts) {
    const int64_t unpackCost = (wordCeiling(stamp.width) * stamp.height >> 8) + stamp.height / 4 + stamp.width / 4;
    const MaskObject mask = {&stamp, box, false, stamp.packed ? unpackCost : 0};
    return cuts.empty() ? writeMask(mask) : writeCut(mask, cuts);
}

}  // namespace vesk
