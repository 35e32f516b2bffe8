#include "vector/paint/paint_commands.h"

#include "vector/list/write_masks.h"
#include "vector/list/write_shapes.h"
#include "vector/list/writer.h"

namespace vesk {
namespace {

constexpr size_t kCommandsPerBlock = 256;

// Each shape is written as it would have been had it not waited, so that the stroke of a filled path paints as the
// same stroke alone.
bool replay(const PaintCmd& command) {
    const auto [a, b, c] = command.points;
    switch (command.opcode) {
        case DL_STAMP: return ge_FillMaskObject({a.x, a.y, b.x, b.y}, *command.stamp, command.cuts.span());
        case DL_RECT: return ge_FillRect({a.x, a.y, b.x, b.y});
        case DL_LINE: return ge_FillLine(a, b);
        case DL_PARALLELOGRAM: return ge_FillParallelogram(a, b, c);
        case DL_TRIANGLE: return ge_FillTriangle(a, b, c);
        default: {
            const bool mode = std::exchange(writer.strokeTrapMode, command.strokePart);
            const bool written = ge_FillTrapezoidList(command.trapezoid);
            writer.strokeTrapMode = mode;
            return written;
        }
    }
}

[[gnu::noinline]] bool recordTrapezoid(const FillTrapezoid& t) {
    return vector_AppendPaintCmd({.opcode = DL_TRAPEZOIDS, .trapezoid = t, .strokePart = writer.strokeTrapMode});
}

}  // namespace

bool vector_NewPaintCmdBlock() { return paintCmds.commands.reserve(paintCmds.commands.size() + kCommandsPerBlock); }

bool vector_AppendPaintCmd(const PaintCmd& command) {
    return !memoryState.memFailed && paintCmds.commands.push(command);
}

bool vector_ReplayPaintCmds() {
    const bool written = std::ranges::all_of(paintCmds.commands, replay);
    paintCmds.commands.truncate(0);
    return written;
}

bool ge_EmitTrapezoid(const FillTrapezoid& t) {
    // Every piece of a fill comes this way, so the recording is kept apart and the common case is a plain jump.
    return paintCmds.paintCmdRecording ? recordTrapezoid(t) : ge_FillTrapezoidList(t);
}

bool ge_EmitLine(const FillSegment& segment) {
    if (!paintCmds.paintCmdRecording) return ge_FillLine(segment.from, segment.to);
    return vector_AppendPaintCmd({DL_LINE, {segment.from, segment.to}});
}

bool ge_EmitRect(const FixedBox& box) {
    if (!paintCmds.paintCmdRecording) return ge_FillRect(box);
    return vector_AppendPaintCmd({DL_RECT, {{{box.left, box.top}, {box.right, box.bottom}}}});
}

bool ge_EmitParallelogram(FixedPoint corner, FixedPoint shortEdge, FixedPoint longEdge) {
    if (!paintCmds.paintCmdRecording) return ge_FillParallelogram(corner, shortEdge, longEdge);
    return vector_AppendPaintCmd({DL_PARALLELOGRAM, {corner, shortEdge, longEdge}});
}

bool ge_EmitTriangle(FixedPoint top, FixedPoint second, FixedPoint third) {
    if (!paintCmds.paintCmdRecording) return ge_FillTriangle(top, second, third);
    return vector_AppendPaintCmd({DL_TRIANGLE, {top, second, third}});
}

bool ge_EmitStamp(const FixedBox& box, const PenStamp& stamp, const StampCuts& cuts) {
    if (!paintCmds.paintCmdRecording) return ge_FillMaskObject(box, stamp, cuts.span());
    return vector_AppendPaintCmd({DL_STAMP, {{{box.left, box.top}, {box.right, box.bottom}}}, &stamp, cuts});
}

}  // namespace vesk
