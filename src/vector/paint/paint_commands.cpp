/*
 * Routes painted shapes either straight to the display-list writers or into a list that is played
 * back later. The ge_Emit functions choose by the shared paintCmdRecording flag, which the caller
 * turns on around the stroke walk and off again before the fill is written. Replay goes in
 * recorded order and calls the ge_Fill writers directly, so it cannot record its own output again.
 * Stamps lie in a second array and are reached from their command by index.
 */
#include "vector/paint/paint_commands.h"

#include "vector/list/write_masks.h"
#include "vector/list/write_shapes.h"
#include "vector/list/writer.h"

namespace vesk {
namespace {

constexpr size_t kCommandsPerBlock = 256;

// Each shape is written as it would have been had it not waited, so that the stroke of a filled path paints as the
// same stroke alone.
bool replayShape(DlOpcode opcode, const std::array<FixedPoint, 3>& points) {
    // A rectangle keeps its top left corner in a and its bottom right in b, and a line its two
    // ends; c then has no meaning.
    const auto [a, b, c] = points;
    switch (opcode) {
        case DL_RECT: return ge_FillRect({a.x, a.y, b.x, b.y});
        case DL_LINE: return ge_FillLine(a, b);
        case DL_PARALLELOGRAM: return ge_FillParallelogram(a, b, c);
        default: return ge_FillTriangle(a, b, c);
    }
}

bool replay(const PaintCmd& command) {
    if (command.opcode == DL_TRAPEZOIDS) {
        // The writer reads this mode from shared state, so the value noted at recording is put in
        // place for one trapezoid and the current one restored, even when the write fails.
        const bool mode = std::exchange(writer.strokeTrapMode, command.strokePart);
        const bool written = ge_FillTrapezoidList(command.trapezoid);
        writer.strokeTrapMode = mode;
        return written;
    }
    if (command.opcode != DL_STAMP) return replayShape(command.opcode, command.points);
    // The cuts are read from the list itself, and the PenStamp through a bare pointer, so both
    // must last until replay is over.
    const RecordedStamp& stamp = paintCmds.stamps[command.stampIndex];
    return ge_FillMaskObject(stamp.box, *stamp.stamp, stamp.cuts.span());
}

// Once memory has failed, nothing more is recorded.
bool append(const PaintCmd& command) { return !memoryState.memFailed && paintCmds.commands.push(command); }

bool appendShape(DlOpcode opcode, const std::array<FixedPoint, 3>& points) {
    PaintCmd command{opcode};
    command.points = points;
    return append(command);
}

[[gnu::noinline]] bool recordTrapezoid(const FillTrapezoid& t) {
    PaintCmd command{DL_TRAPEZOIDS, writer.strokeTrapMode};
    command.trapezoid = t;
    return append(command);
}

}  // namespace

bool vector_NewPaintCmdBlock() { return paintCmds.commands.reserve(paintCmds.commands.size() + kCommandsPerBlock); }

bool vector_ReplayPaintCmds() {
    // Stops at the first command that fails. The list is emptied either way, so no command is
    // written twice.
    const bool written = std::ranges::all_of(paintCmds.commands, replay);
    vector_EmptyPaintCmds();
    return written;
}

void vector_EmptyPaintCmds() {
    PaintCmdList& list = paintCmds;
    // An array with room for 300 entries is given up, while one with room for 200 keeps it for the
    // next path.
    if (list.commands.capacity() > kCommandsPerBlock) list.commands = {};
    if (list.stamps.capacity() > kCommandsPerBlock) list.stamps = {};
    list.commands.truncate(0);
    list.stamps.truncate(0);
}

bool ge_EmitTrapezoid(const FillTrapezoid& t) {
    // Every piece of a fill comes this way, so the recording is kept apart and the common case is a plain jump.
    return paintCmds.paintCmdRecording ? recordTrapezoid(t) : ge_FillTrapezoidList(t);
}

bool ge_EmitLine(const FillSegment& segment) {
    if (!paintCmds.paintCmdRecording) return ge_FillLine(segment.from, segment.to);
    return appendShape(DL_LINE, {segment.from, segment.to});
}

bool ge_EmitRect(const FixedBox& box) {
    if (!paintCmds.paintCmdRecording) return ge_FillRect(box);
    return appendShape(DL_RECT, {{{box.left, box.top}, {box.right, box.bottom}}});
}

bool ge_EmitParallelogram(FixedPoint corner, FixedPoint shortEdge, FixedPoint longEdge) {
    if (!paintCmds.paintCmdRecording) return ge_FillParallelogram(corner, shortEdge, longEdge);
    return appendShape(DL_PARALLELOGRAM, {corner, shortEdge, longEdge});
}

bool ge_EmitTriangle(FixedPoint top, FixedPoint second, FixedPoint third) {
    if (!paintCmds.paintCmdRecording) return ge_FillTriangle(top, second, third);
    return appendShape(DL_TRIANGLE, {top, second, third});
}

bool ge_EmitStamp(const FixedBox& box, const PenStamp& stamp, const StampCuts& cuts) {
    if (!paintCmds.paintCmdRecording) return ge_FillMaskObject(box, stamp, cuts.span());
    PaintCmd command{DL_STAMP};
    // Taken before the push, so it is the place the new stamp will get: 0 for the first.
    command.stampIndex = uint32_t(paintCmds.stamps.size());
    return !memoryState.memFailed && paintCmds.stamps.push({box, &stamp, cuts}) && append(command);
}

}  // namespace vesk
