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
    return ge_WriteTrapezoid(piece, owner);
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

using Outline = std::array<Point<double>, 8>;

// A cut in pixels.
struct KeptSide {
    Point<double> through, inward;
};

// Not below 0 on the kept side.
double sideOf(const KeptSide& side, Point<double> point) {
    return (point.x - side.through.x) * side.inward.x + (point.y - side.through.y) * side.inward.y;
}

// The part of a convex outline of `count` vertices on the kept side.
size_t keptPart(Outline& outline, size_t count, const KeptSide& side) {
    Outline kept;
    size_t keptCount = 0;
    for (size_t i = 0; i < count; ++i) {
        const Point<double> from = outline[i], to = outline[(i + 1) % count];
        const double a = sideOf(side, from), b = sideOf(side, to);
        if (a >= 0) kept[keptCount++] = from;
        if ((a >= 0) != (b >= 0)) {
            const double share = a / (a - b);
            kept[keptCount++] = {from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share};
        }
    }
    outline = kept;
    return keptCount;
}

// A cut stamp keeps the pixels whose middles lie on the kept side of every cut. Its pieces are sampled at the bottom
// of each row, so each cut moves down by half a pixel. Only cuts that take some pixel away are made.
bool writeCut(const MaskObject& mask, std::span<const StampCut> cuts) {
    const PixelBox pixels = wholeParts(mask.box);
    const double left = pixels.left, top = pixels.top, right = pixels.right + 1.0, bottom = pixels.bottom + 1.0;
    const std::array<Point<double>, 4> centres = {
        {{left + 0.5, top + 0.5}, {right - 0.5, top + 0.5}, {right - 0.5, bottom - 0.5}, {left + 0.5, bottom - 0.5}}};
    Outline outline = {{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
    size_t count = 4;
    bool cutsSome = false;
    for (const StampCut& cut : cuts) {
        KeptSide side = {{double(cut.through.x) / kFixedOne, double(cut.through.y) / kFixedOne},
                         {double(cut.inward.x), double(cut.inward.y)}};
        const auto kept =
            std::ranges::count_if(centres, [&](Point<double> centre) { return sideOf(side, centre) >= 0; });
        if (kept == 0) return true;
        if (kept == std::ssize(centres)) continue;
        cutsSome = true;
        side.through.y += 0.5;
        count = keptPart(outline, count, side);
    }
    if (!cutsSome) return writeMask(mask);
    if (count < 3) return true;
    std::array<FixedPoint, 8> vertices;
    std::ranges::transform(std::span(outline).first(count), vertices.begin(), [](Point<double> p) {
        return FixedPoint{toInt(std::round(p.x * kFixedOne)), toInt(std::round(p.y * kFixedOne))};
    });
    return writeInPieces(mask,
                         [&] { return forEachConvexPiece(std::span(vertices).first(count), ge_ClipToPaintClip); });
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
