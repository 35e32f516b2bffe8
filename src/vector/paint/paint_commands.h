// The paint-command list. The stroke of a filled path is worked out in the walk that feeds the fill; it waits here, as
// it was given, until the fill has been written.
#pragma once

#include <array>

#include "base/owners.h"
#include "vector/list/dl_format.h"
#include "vector/scan/trapezoid.h"
#include "vector/stroke/pen_stamp.h"

namespace vesk {

struct PaintCmd {
    DlOpcode opcode;
    std::array<FixedPoint, 3> points{};  // of the other shapes
    const PenStamp* stamp = nullptr;
    StampCuts cuts{};
    FillTrapezoid trapezoid{};
    bool strokePart = false;  // the trapezoid is a part of a stroke body, which the writer takes as such
};

struct PaintCmdList {
    Array<PaintCmd> commands;
    bool paintCmdRecording = false;
};

inline PaintCmdList paintCmds;

// Everything here returns false when memory has run out.
bool vector_NewPaintCmdBlock();
bool vector_AppendPaintCmd(const PaintCmd& command);
// Writes the recorded commands into the display lists and empties the list.
bool vector_ReplayPaintCmds();

// The outputs of painting: each records its shape while paintCmdRecording is on, and writes it otherwise.
bool ge_EmitTrapezoid(const FillTrapezoid& trapezoid);
bool ge_EmitLine(const FillSegment& segment);
bool ge_EmitRect(const FixedBox& box);
bool ge_EmitParallelogram(FixedPoint corner, FixedPoint shortEdge, FixedPoint longEdge);
bool ge_EmitTriangle(FixedPoint top, FixedPoint second, FixedPoint third);
bool ge_EmitStamp(const FixedBox& box, const PenStamp& stamp, const StampCuts& cuts);

}  // namespace vesk
