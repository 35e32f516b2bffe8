// PaintPath, and the operators that build one shape and paint it.
#include <optional>

#include "base/attributes.h"
#include "vector/clip/paint_clip.h"
#include "vector/clip/trapezoid_clip.h"
#include "vector/list/write_shapes.h"
#include "vector/list/writer.h"
#include "vector/operators.h"
#include "vector/paint/paint_commands.h"
#include "vector/path/path_block.h"
#include "vector/path/range_limit.h"
#include "vector/scan/scan_converter.h"
#include "vector/state/save_stack.h"
#include "vector/stroke/pen.h"
#include "vector/stroke/stroker.h"

namespace vesk {
namespace {

constexpr uint8_t kRopBlack = 0x00;
constexpr uint8_t kRopWhite = 0xFF;
constexpr uint8_t kRopKeepDest = 0xAA;
constexpr uint8_t kRopNullPattern = 0xA8;  // what two codes that use the pattern come to under a null brush

enum class Visibility { hidden, inside, partly };

FloatBox grown(const FloatBox& box, float by) { return {box.left - by, box.top - by, box.right + by, box.bottom + by}; }

Visibility vector_PathClipTest(const FloatBox& path) {
    if (pathBlock.clipFlags.exterior) return Visibility::inside;
    const PixelBox& pixels = page.pageClipBox;
    const FloatBox sheet = {float(pixels.left), float(pixels.top), float(pixels.right), float(pixels.bottom)};
    const FloatBox& clip = pathBlock.clipPath.box;
    if (isEmpty(intersection(intersection(clip, sheet), path))) return Visibility::hidden;
    return contains(sheet, clip) && contains(clip, path) ? Visibility::inside : Visibility::partly;
}

// A side that has any length at all covers a pixel.
void reachNextPixel(Fixed from, Fixed& to) {
    if (from < to && wholePart(from) == wholePart(to)) to = fixAdd(withoutFraction(from), kFixedOne);
}

FixedBox fillBoxOf(const Path& path) {
    FixedBox box = toFixed(path.box);
    reachNextPixel(box.left, box.right);
    reachNextPixel(box.top, box.bottom);
    return box;
}

bool hasArea(const FixedBox& box) { return box.left < box.right && box.top < box.bottom; }

bool setUpBrush(const FixedBox& box) {
    const PaintSource& brush = colorState.brush;
    writer.curStateWord = dlStateWord(graphicsState.effectiveRop3);
    if (brush.kind == SourceKind::null) writer.brushMarker = kNullBrushMarker;
    if (!ge_SetupBrush(brush, brush.matrixSet, ObjectClass::vector)) return false;
    const FixedBox window = {fixAdd(box.left, kFixedOne), box.top, box.right, fixSub(box.bottom, kFixedOne)};
    return !writer.groupMode || ge_EmitObjectHeader(intersection(window, paintClip.bounds));
}

// The pen paints its plain colour, unless the raster operation is black, white or one that a null brush has voided.
DlCommand strokeStateWord() {
    const uint8_t set = graphicsState.rop3;
    const uint8_t effective = graphicsState.effectiveRop3;
    const bool voided = effective == kRopNullPattern && (set == 0xA0 || set == 0xF0);
    if (voided || effective == kRopBlack || effective == kRopWhite) return dlStateWord(effective);
    return dlStateWord(kDefaultRop) | kKeepTxBit;
}

bool setUpPen(const FloatBox& inked) {
    const PaintSource& source = colorState.pen;
    writer.curStateWord = strokeStateWord();
    if (!ge_SetupBrush(source, source.matrixSet, ObjectClass::vector)) return false;
    return !writer.groupMode || ge_EmitObjectHeader(intersection(toFixed(inked), paintClip.bounds));
}

bool fillRectangle(FixedBox box, Visibility visibility) {
    if (visibility != Visibility::inside) {
        box = intersection(box, paintClip.bounds);
        if (!hasArea(box)) return true;
        box.right = std::max(box.right, fixAdd(box.left, kFixedOne));
        box.bottom = std::max(box.bottom, fixAdd(box.top, kFixedOne));
    }
    switch (paintClip.paintClipMode) {
        case PaintClipMode::insideRectangle: return ge_FillRect(box);
        case PaintClipMode::outsideRectangle: return ge_ClipRegionFill(trapezoidOfBox(box));
        default: return ge_ClipRegionRect(box);
    }
}

bool scanConvertFill(EdgeTable& edges) {
    return ge_ScanConvert(edges, graphicsState.fillMode, false, ge_PaintClipFor(ge_EdgeExtent(edges)));
}

bool fillAndRecordStroke(const Path& path) {
    EdgeTable edges = ge_NewEdgeTable();
    if (!vector_NewPaintCmdBlock()) return false;
    paintCmds.paintCmdRecording = true;
    vector_StrokePath(path, &edges);
    paintCmds.paintCmdRecording = false;
    return scanConvertFill(edges);
}

bool fill(const Path& path, const FixedBox& box, Visibility visibility, bool recordStroke) {
    if (!setUpBrush(box)) return false;
    if (path.isRectangle) return fillRectangle(box, visibility);
    if (recordStroke) return fillAndRecordStroke(path);
    EdgeTable edges = ge_NewEdgeTable();
    return ge_EdgesOfPath(edges, path) && scanConvertFill(edges);
}

bool stroke(const Path& path, const FloatBox& inked, bool recorded) {
    if (!setUpPen(inked)) return false;
    if (recorded) return vector_ReplayPaintCmds();
    if (path.isRectangle && pen.solidPen) {
        vector_StrokeRect(toFixed(path.box));
    } else {
        vector_StrokePath(path);
    }
    return !memoryState.memFailed;
}

// How the pen measures its dashes, in 16.16 units of device or user space.
std::optional<DashRuler> dashRuler() {
    if (pen.solidPen || pen.dash.period == 0) return std::nullopt;
    const double cycle = 2.0 * double(pen.dash.period);  // an odd number of elements repeats after two passes
    if (pen.isotropic) return DashRuler{{kFixedOne, 0, 0, kFixedOne}, cycle};
    const FixedMatrix& m = pen.inverseCtm;
    return DashRuler{{double(m[0]), double(m[1]), double(m[2]), double(m[3])}, cycle};
}

// False when memory ran out. The path may be changed.
bool paint(Path& path) {
    const uint8_t effective = graphicsState.effectiveRop3;
    if (path.size() < 2 || pathBlock.clipPath.empty() || graphicsState.rop3 == kRopKeepDest) return true;
    bool fills =
        effective != kRopKeepDest && !(effective == kRopNullPattern && colorState.brush.kind == SourceKind::null);
    bool strokes = colorState.pen.kind != SourceKind::null || (fills && graphicsState.rop3 == kRopWhite);
    if (strokes) vector_SetupStroke();
    // Far off the page, the fill and the pen follow paths of their own. A rectangle is filled, and stroked by a solid
    // pen, as its box, which the range holds; but a dashed pen measures its dashes along the sides as they are.
    const bool rectangle = vector_IsRectanglePath(path);  // which also marks the path as one
    const bool exceeds = vector_ExceedsRange(path);
    const bool far = exceeds && !rectangle;
    Path outline = path;
    if (strokes && (far || (exceeds && !pen.solidPen))) {
        const std::optional<DashRuler> ruler = dashRuler();
        if (!vector_LimitStrokeRange(outline, ruler ? &*ruler : nullptr)) return false;
    }
    if (fills && far && !vector_LimitPathRange(path)) return false;

    // A pen can reach into the clip from a path that lies beside it.
    const FloatBox inked = grown(outline.box, strokes ? vector_PenReach(outline.isRectangle) : 0);
    const Visibility visibility = vector_PathClipTest(path.box);
    const FixedBox fillBox = fillBoxOf(path);
    fills = fills && visibility != Visibility::hidden && hasArea(fillBox);
    strokes = strokes && vector_PathClipTest(inked) != Visibility::hidden;
    if (!fills && !strokes) return true;

    if (!ge_SetupPaintClip()) return false;
    fillOutputs = {ge_EmitTrapezoid, ge_EmitLine, ge_EmitRect};
    const bool oneWalk = fills && strokes && !path.isRectangle && !far;
    const bool painted =
        (!fills || fill(path, fillBox, visibility, oneWalk)) && (!strokes || stroke(outline, inked, oneWalk));
    vector_EmptyPaintCmds();
    writer.bigStampNoCost = false;
    return painted;
}

// Lets go of the points, but keeps their room when it is small and no one else holds it: a page of many shapes would
// otherwise take memory and give it back twice for each of them.
void emptyForNextShape(Path& path) {
    constexpr size_t kKeptPoints = 64;
    if (!path.chunk || path.chunk.isShared() || path.chunk->capacity() > kKeptPoints) return gs_DropPath(path);
    path.chunk->truncate(0);
    path = {.chunk = std::move(path.chunk)};
}

// Paints a shape in place of the current path, and leaves the cursor where the shape ends.
int paintShape(int (*addShape)()) {
    Path& path = pathBlock.currentPath;
    emptyForNextShape(path);
    if (!addShape()) return 0;
    const FloatPoint end = path.last().at;
    // While the shape is painted, the current path is empty.
    Path shape = std::exchange(path, {});
    if (!paint(shape)) return error_OutOfMemory();
    emptyForNextShape(shape);
    path = std::move(shape);
    return vector_PathAddPoint(path, end, PointKind::moveTo) ? 1 : error_OutOfMemory();
}

}  // namespace

int PaintPath() {
    if (!kernel_CheckNoAttributes()) return 0;
    Path path = pathBlock.currentPath;
    return paint(path) ? 1 : error_OutOfMemory();
}

int Chord() { return paintShape(ChordPath); }

int Ellipse() { return paintShape(EllipsePath); }

int Pie() { return paintShape(PiePath); }

int Rectangle() { return paintShape(RectanglePath); }

int RoundRectangle() { return paintShape(RoundRectanglePath); }

}  // namespace vesk
