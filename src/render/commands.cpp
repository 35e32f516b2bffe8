/*
 * Plays the painting commands of a band's display list. For each command it reads the clip, picks
 * a painter that suits the clip and the player's state, and then reads the operands from the
 * shared cursor and passes boxes, spans or mask rows to that painter. Every path must take exactly
 * the command's operands, or the next command would be read from the wrong place. Plain boxes may
 * be held back, and are painted before anything that cannot join them, which keeps the order of
 * the list.
 */
#include "render/commands.h"

#include <optional>

#include "raster/pattern/tile.h"
#include "render/image_draw.h"
#include "render/mask_object.h"
#include "render/rop.h"
#include "render/screen_index.h"
#include "render/shape_walkers.h"

namespace vesk {
namespace {

DlCursor& cursor = bandPlayer.cursor;
const PixelBox& clip = bandPlayer.clip;

auto spansTo(const SpanPainter& painter) {
    return [&painter](int y, int x0, int x1) { band_RgbSpanBrush(painter, y, x0, x1); };
}

// The clip starts from the band's limits each time, so nothing carries over from the command
// before.
void band_RgbClipLookupRect(DlCommand command) {
    const ClipRect* rect = dlReadClip(command, cursor, bandPlayer.band.clipTable);
    bandPlayer.clip =
        rect ? intersection(bandPlayer.limits, {rect->left, rect->top, rect->right, rect->bottom}) : bandPlayer.limits;
}

void band_RgbCmdMask(DlCommand command, const SpanPainter& painter) {
    const MaskRows mask = band_ReadMaskRows(command, cursor, clip);
    band_RgbPaintGlyphRows(painter, mask.box, mask.bits, mask.wordsPerRow, mask.box.left);
}

void band_RgbCmdMaskTraps(DlCommand command, const SpanPainter& painter) {
    const MaskRows mask = band_ReadMaskRows(command, cursor, clip);
    const auto paintPart = [&](const PixelBox& part) {
        const PixelBox box = intersection(mask.box, part);
        // The bits begin at the part's top row but still at the mask's left edge, so that edge
        // goes along to locate the part's columns.
        if (!isEmpty(box)) band_RgbPaintGlyphRows(painter, box, mask.row(box.top), mask.wordsPerRow, mask.box.left);
    };
    for (uint32_t i = 0; i < dlCount(command); ++i) {
        const DlTrapezoid cut = cursor.shortTrapezoid();
        if (cut.isUpright()) {
            paintPart({wholePart(cut.leftTop), cut.topRow, wholePart(cut.rightTop), cut.bottomRow});
        } else {
            band_WalkMaskTrapezoid(cut, mask.box, [&](int y, int x0, int x1) { paintPart({x0, y, x1, y}); });
        }
    }
}

// A plain box may wait for the boxes that follow it.
void paintBox(const SpanPainter& painter, const PixelBox& box) {
    painter.isPlainFill ? band_RgbHoldPlainBox(painter, box) : band_RgbPaintBox(painter, box);
}

// Slanted shapes among the trapezoids cannot be held; band_RgbCmdTrapezoids paints the waiting
// boxes itself when it meets one.
bool mayHold(DlOpcode opcode, const SpanPainter& painter) {
    return painter.isPlainFill && (opcode == DL_RECT || opcode == DL_TRAPEZOIDS);
}

void band_RgbCmdRect(const SpanPainter& painter) {
    const PixelPoint topLeft = cursor.point();
    const PixelPoint end = cursor.point();
    // The second corner is exclusive and boxes are inclusive: (10, 20) and (13, 22) give columns
    // 10 to 12 and rows 20 to 21.
    paintBox(painter, {topLeft.x, topLeft.y, end.x - 1, end.y - 1});
}

void band_RgbCmdLine(const SpanPainter& painter) {
    // Read in a statement of its own, because the order in which function arguments are evaluated
    // is not fixed. The braced lists of the shapes below are evaluated from left to right.
    const PixelPoint upper = cursor.point();
    band_WalkLine(upper, cursor.point(), clip, spansTo(painter));
}

void band_RgbCmdTrapezoids(DlCommand command, const SpanPainter& painter) {
    for (uint32_t i = 0; i < dlCount(command); ++i) {
        const DlTrapezoid shape = cursor.longTrapezoid();
        if (shape.isUpright()) {
            // Upright edges give every row the same span, so the top row alone is walked and its
            // span stretched down: 10 to 14 on row 5 with bottomRow 9 becomes one box of five
            // rows.
            band_WalkTrapezoid(shape, {0, shape.topRow, 0, shape.topRow}, [&](int y, int x0, int x1) {
                paintBox(painter, {x0, y, x1, shape.bottomRow});
            });
        } else {
            // Upright shapes earlier in this very command may still be waiting, and these spans
            // are painted at once.
            band_RgbPaintHeldBoxes();
            band_WalkTrapezoid(shape, clip, spansTo(painter));
        }
    }
}

void band_RgbCmdParallelogram(const SpanPainter& painter) {
    band_WalkParallelogram({cursor.fixedPoint(), cursor.fixedPoint(), cursor.fixedPoint()}, clip, spansTo(painter));
}

void band_RgbCmdTriangle(const SpanPainter& painter) {
    band_WalkTriangle({cursor.point(), cursor.point(), cursor.point()}, clip, spansTo(painter));
}

// What a painter is chosen from. Consecutive commands mostly share all of it, and then share the painter.
struct PainterInputs {
    Tag tag;
    Pattern pattern;
    PaintForm form;
    Rgb brushColour;
    uint8_t rop;
    bool paintTx, sourceTx, readsDest;
    const uint8_t* tileData;
    PixelBox clip;

    bool operator==(const PainterInputs&) const = default;
};

struct LastPainter {
    // Must stay ahead of `painter`, whose initialiser reads it.
    PainterInputs inputs;
    SpanPainter painter;

    // Chooses in place, since a painter is not small.
    LastPainter(const PainterInputs& chosenFrom)
        : inputs(chosenFrom), painter(band_ChoosePainter(inputs.tag, inputs.pattern)) {}
};

// Forgotten at the start of every band. Bands that write screen indices choose afresh, since that adds to their table.
std::optional<LastPainter> lastPainter;

// The reference holds until the next choice or band_RgbForgetPainter, as both destroy the painter
// in place.
const SpanPainter& painterFor(Tag tag, Pattern pattern) {
    const BandPlayerState& player = bandPlayer;
    const PainterInputs inputs = {tag,
                                  pattern,
                                  bandMode.form,
                                  player.brushColour,
                                  player.rop_CurrentIndex,
                                  player.paintTx,
                                  player.sourceTx,
                                  player.readsDest,
                                  patternGroup.tileData,
                                  player.clip};
    if (!lastPainter || screenIndex.enabled() || !(lastPainter->inputs == inputs)) lastPainter.emplace(inputs);
    return lastPainter->painter;
}

// Leaves the group without tile data when none can be rendered, and its commands then paint nothing.
void prepareTile(RenderedTile& tile, const PixelBox& box) {
    const PixelBox painted = band_GroupWindow(box, bandPlayer.limits);
    if (isEmpty(painted)) return;
    const std::optional<TileWindow> window = pat_GroupTile(tile, painted, bandPlayer.band.bandTop);
    if (!window) return;
    // This borrows the tile's pixels, so it must be reset once the group has ended and they may be
    // freed.
    patternGroup = {tile.colourTile.data(), tile.kind, window->left, window->top, window->width, window->height};
}

}  // namespace

void band_RgbForgetPainter() { lastPainter.reset(); }

void band_RgbDrawCommand(DlCommand command, Pattern pattern) {
    const DlOpcode opcode = dlOpcode(command);
    band_RgbClipLookupRect(command);
    if (dlIsImage(opcode)) {
        band_RgbPaintHeldBoxes();
        return band_RgbCmdImage(command);
    }
    const SpanPainter& painter = painterFor(opcode <= DL_STAMP_TRAPS ? Tag::mask : Tag::vector, pattern);
    if (!mayHold(opcode, painter)) band_RgbPaintHeldBoxes();
    // An idle painter paints nothing, but the operands must still be passed over, which the
    // default case does.
    switch (painter.loop == SpanLoop::idle ? DL_NOP : opcode) {
        case DL_GLYPH:
        case DL_STAMP: return band_RgbCmdMask(command, painter);
        case DL_GLYPH_TRAPS:
        case DL_STAMP_TRAPS: return band_RgbCmdMaskTraps(command, painter);
        case DL_RECT: return band_RgbCmdRect(painter);
        case DL_LINE: return band_RgbCmdLine(painter);
        case DL_TRAPEZOIDS: return band_RgbCmdTrapezoids(command, painter);
        case DL_PARALLELOGRAM: return band_RgbCmdParallelogram(painter);
        case DL_TRIANGLE: return band_RgbCmdTriangle(painter);
        default: return cursor.skip(dlOperandWords(command));
    }
}

// Returns how many commands it took beyond the first. With `following` 3 and two more lists before
// a rectangle, that is 2, and the cursor stands at the rectangle. No clip is read for the extra
// lists, so the caller may count only those to which the first one's clip applies. The first must
// not be an image, which would choose no painter here.
int band_RgbDrawTrapezoidLists(DlCommand command, int following) {
    band_RgbDrawCommand(command, Pattern::brush);
    // Only commands of other kinds change what a painter is chosen from, so the lists that follow share this one's.
    // With screen indices each command must choose its own.
    if (screenIndex.enabled()) return 0;
    const SpanPainter& painter = lastPainter->painter;
    int taken = 0;
    // The count is tested before the peek, so nothing is read beyond the commands that the caller
    // vouched for.
    for (; taken < following && dlOpcode(cursor.peek()) == DL_TRAPEZOIDS && !memoryState.memFailed; ++taken) {
        const DlCommand next = cursor.word();
        painter.loop == SpanLoop::idle ? cursor.skip(dlOperandWords(next)) : band_RgbCmdTrapezoids(next, painter);
    }
    return taken;
}

void band_RgbPatternGroup(DlCommand header) {
    const PixelPoint topLeft = cursor.point();
    const PixelPoint bottomRight = cursor.point();
    RenderedTile& tile = *cursor.pointer<RenderedTile>();
    bandPlayer.currentScreenSet = &ht_MatrixSet(tile.matrixSet).screens;
    // Without a tile the commands below are still played, since the cursor has to get past them.
    if (dlGroupSize(header) > 0 && bandMode.form != PaintForm::maskPass)
        prepareTile(tile, boxOfCorners(topLeft, bottomRight));
    // The count is signed, so a command larger than what is left ends the loop: 5 less 3 is 2, and
    // less 4 is -2.
    for (int64_t left = dlGroupSize(header); left > 0;) {
        const DlCommand command = cursor.word();
        left -= dlCountedSize(command);
        band_RgbDrawCommand(command, Pattern::tile);
    }
    pat_EndGroupTile(tile);
    patternGroup = {};
    rop_PatternA = 0xFFFFFFFF;
}

}  // namespace vesk
