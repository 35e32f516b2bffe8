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

bool writePiece(const FillTrapezoid& given) {
    const MaskObject& mask = *beingCut;
    // An object of a single row or column has no extent to lose.
    if (staysInOneRow(given) && mask.box.top != mask.box.bottom) return true;
    if (isSliver(given) && mask.box.left != mask.box.right) return true;

    // A glyph's rows are inclusive, and the first row of a band belongs to the piece below.
    FillTrapezoid piece = given;
    const bool endsAtBandEdge =
        piece.yBottom % pixelsToFixed(page.linesPerBand) == 0 && piece.yBottom < mask.box.bottom;
    if (writer.glyphPlacing && endsAtBandEdge && paintClip.paintClipMode == PaintClipMode::region) --piece.yBottom;

    TrapezoidOwner owner;
    owner.header.add({markedCommand(mask.isGlyph ? DL_GLYPH_TRAPS : DL_STAMP_TRAPS)});
    addOperands(owner.header, mask);
    owner.content |= mask.isGlyph ? kBandHasMask : 0;
    owner.extraCost = mask.unpackCost;
    return ge_WriteTrapezoid(piece, owner, writer.glyphPlacing);
}

bool writeInPieces(const MaskObject& mask) {
    const BandRange bands = ge_BandsOfRows(wholePart(mask.box.top), wholePart(mask.box.bottom));
    ge_CloseTrapLists(bands);
    beingCut = &mask;
    const FillOutputs callers = std::exchange(fillOutputs, {writePiece});
    const auto cutByStrip = [&](const FixedBox& strip) {
        const FixedBox visible = intersection(strip, mask.box);
        return isEmpty(visible) || writePiece(trapezoidOfBox(visible));
    };
    const auto cutByRegion = [&](const RegionTrapezoid& part) { return ge_ClipTrapezoid(part, mask.box); };
    const bool written = paintClip.paintClipMode == PaintClipMode::region
                             ? ge_WalkRegion(*pathBlock.clipRegion, mask.box, cutByRegion)
                             : std::ranges::all_of(paintClip.boxes(), cutByStrip);
    fillOutputs = callers;
    beingCut = nullptr;
    ge_CloseTrapLists(bands);
    return written;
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

// Where two pieces of a glyph meet inside it, both paint the row they meet in, which a raster operation that reads the
// destination shows; only at a band edge does the upper piece of a region stop a row short. A region that hides nothing
// of a box holds one box around it in each row, and its rows are the bands or a single one, so its pieces meet at band
// edges alone. The strips around an excluded rectangle meet at the rectangle's top and bottom.
bool glyphPiecesMeetOutsideIt(const FixedBox& box) {
    if (paintClip.paintClipMode == PaintClipMode::region) return true;
    const auto outside = [&](Fixed y) { return y <= box.top || y >= box.bottom; };
    return std::ranges::all_of(paintClip.boxes(),
                               [&](const FixedBox& strip) { return outside(strip.top) && outside(strip.bottom); });
}

// A pen stamp or glyph of which the clip hides nothing, and whose pieces would each paint their rows once, is written
// as it is without a clip; the pieces would paint just what the whole paints. Nearly all text and strokes under a
// producer's clip to the page, which is kept as a region, go this way.
bool writeMask(const MaskObject& mask) {
    const bool whole = paintClip.paintClipMode == PaintClipMode::insideRectangle ||
                       (ge_ClipHidesNothingOf(mask.box) && (!mask.isGlyph || glyphPiecesMeetOutsideIt(mask.box)));
    return whole ? writeWhole(mask) : writeInPieces(mask);
}

}  // namespace

bool ge_FillMaskObject(const FixedBox& box, CachedGlyph& glyph) {
    if (glyph.width == 0 || glyph.height == 0) return true;
    if (writer.groupMode && !ge_EmitBBox(box)) return !memoryState.memFailed;
    const BandRange bands = ge_BandsOfRows(wholePart(box.top), wholePart(box.bottom));
    glyph.lastBand = uint8_t(std::max<int>(glyph.lastBand, bands.last));
    return writeMask({&glyph, box, true, 0});
}

bool ge_FillMaskObject(const FixedBox& box, const PenStamp& stamp) {
    const int64_t unpackCost = (wordCeiling(stamp.width) * stamp.height >> 8) + stamp.height / 4 + stamp.width / 4;
    return writeMask({&stamp, box, false, stamp.packed ? unpackCost : 0});
}

}  // namespace vesk
