#include "render/commands.h"

#include "raster/pattern/tile.h"
#include "render/image_draw.h"
#include "render/mask_object.h"
#include "render/shape_walkers.h"

namespace vesk {
namespace {

DlCursor& cursor = bandPlayer.cursor;
const PixelBox& clip = bandPlayer.clip;

void band_RgbClipLookupRect(DlCommand command) {
    const ClipRect* rect = dlReadClip(command, cursor, bandPlayer.band.clipTable);
    bandPlayer.clip =
        rect ? intersection(bandPlayer.limits, {rect->left, rect->top, rect->right, rect->bottom}) : bandPlayer.limits;
}

void band_RgbCmdMask(DlCommand command, const SpanPainter& paint) {
    const MaskRows mask = band_ReadMaskRows(command, cursor, clip);
    paint.paintBits(mask.box, mask.bits, mask.wordsPerRow, mask.box.left);
}

void band_RgbCmdMaskTraps(DlCommand command, const SpanPainter& paint) {
    const MaskRows mask = band_ReadMaskRows(command, cursor, clip);
    const auto paintPart = [&](const PixelBox& part) {
        const PixelBox box = intersection(mask.box, part);
        if (!isEmpty(box)) paint.paintBits(box, mask.row(box.top), mask.wordsPerRow, mask.box.left);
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

void band_RgbCmdRect(const SpanPainter& paint) {
    const PixelPoint topLeft = cursor.point();
    const PixelPoint end = cursor.point();
    paint.paintBox({topLeft.x, topLeft.y, end.x - 1, end.y - 1});
}

void band_RgbCmdLine(const SpanPainter& paint) {
    const PixelPoint upper = cursor.point();
    band_WalkLine(upper, cursor.point(), clip, paint);
}

void band_RgbCmdTrapezoids(DlCommand command, const SpanPainter& paint) {
    for (uint32_t i = 0; i < dlCount(command); ++i) {
        const DlTrapezoid shape = cursor.longTrapezoid();
        if (shape.isUpright()) {
            band_WalkTrapezoid(shape, {0, shape.topRow, 0, shape.topRow}, [&](int y, int x0, int x1) {
                paint.paintBox({x0, y, x1, shape.bottomRow});
            });
        } else {
            band_WalkTrapezoid(shape, clip, paint);
        }
    }
}

void band_RgbCmdParallelogram(const SpanPainter& paint) {
    band_WalkParallelogram({cursor.fixedPoint(), cursor.fixedPoint(), cursor.fixedPoint()}, clip, paint);
}

void band_RgbCmdTriangle(const SpanPainter& paint) {
    band_WalkTriangle({cursor.point(), cursor.point(), cursor.point()}, clip, paint);
}

// Leaves the group without tile data when none can be rendered, and its commands then paint nothing.
void prepareTile(RenderedTile& tile, const PixelBox& box) {
    const PixelBox painted = band_GroupWindow(box, bandPlayer.limits);
    if (isEmpty(painted)) return;
    const TileWindow window = pat_TileWindow(tile, painted);
    if (!pat_TilePhase(tile, window)) return;
    patternGroup = {tile.colourTile.data(), tile.kind, window.left, window.top, window.width, window.height};
}

}  // namespace

void band_RgbDrawCommand(DlCommand command, Pattern pattern) {
    const DlOpcode opcode = dlOpcode(command);
    band_RgbClipLookupRect(command);
    if (dlIsImage(opcode)) return band_RgbCmdImage(command);
    const SpanPainter paint(opcode <= DL_STAMP_TRAPS ? Tag::mask : Tag::vector, pattern);
    switch (paint.isIdle() ? DL_NOP : opcode) {
        case DL_GLYPH:
        case DL_STAMP: return band_RgbCmdMask(command, paint);
        case DL_GLYPH_TRAPS:
        case DL_STAMP_TRAPS: return band_RgbCmdMaskTraps(command, paint);
        case DL_RECT: return band_RgbCmdRect(paint);
        case DL_LINE: return band_RgbCmdLine(paint);
        case DL_TRAPEZOIDS: return band_RgbCmdTrapezoids(command, paint);
        case DL_PARALLELOGRAM: return band_RgbCmdParallelogram(paint);
        case DL_TRIANGLE: return band_RgbCmdTriangle(paint);
        default: return cursor.skip(dlOperandWords(command));
    }
}

void band_RgbPatternGroup(DlCommand header) {
    const PixelPoint topLeft = cursor.point();
    const PixelPoint bottomRight = cursor.point();
    RenderedTile& tile = *cursor.pointer<RenderedTile>();
    bandPlayer.currentScreenSet = &ht_MatrixSet(tile.matrixSet).screens;
    if (dlGroupSize(header) > 0 && bandMode.form != PaintForm::maskPass)
        prepareTile(tile, boxOfCorners(topLeft, bottomRight));
    for (int64_t left = dlGroupSize(header); left > 0;) {
        const DlCommand command = cursor.word();
        left -= dlCountedSize(command);
        band_RgbDrawCommand(command, Pattern::tile);
    }
    if (!tile.anchoredAtPage) tile.colourTile = {};
    patternGroup = {};
}

}  // namespace vesk
