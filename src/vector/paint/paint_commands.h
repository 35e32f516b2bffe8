// The paint-command list. The stroke of a filled path is worked out in the walk that feeds the fill; it waits here, as
// it was given, until the fill has been written.
#pragma once

#include <array>

#include "base/owners.h"
#include "vector/list/dl_format.h"
#include "vector/scan/trapezoid.h"
#include "vector/stroke/pen_stamp.h"

namespace vesk {

// A stamp waits apart, with its cuts, so that the many trapezoids of a stroke take only the room they need.
struct RecordedStamp {
    FixedBox box;
    const PenStamp* stamp;
    StampCuts cuts;
};

struct PaintCmd {
    DlOpcode opcode;
    bool strokePart = false;  // the trapezoid is a part of a stroke body, which the writer takes as such
    union {
        FillTrapezoid trapezoid;
        std::array<FixedPoint, 3> points;  // of the other shapes
        uint32_t stampIndex;               // in the list's stamps
    };
};

struct PaintCmdList {
    Array<PaintCmd> commands;
    Array<RecordedStamp> stamps;
    bool paintCmdRecording = false;
};

inline PaintCmdList paintCmds;

// Everything here returns false when memory has run out.
bool vector_NewPaintCmdBlock();
// Writes the recorded commands into the display lists and empties the list.
bool vector_ReplayPaintCmds();
// Empties the list, and gives back its room unless that is small.
void vector_EmptyPaintCmds();

// The outputs of painting: each records its shape while paintCmdRecording is on, and writes it otherwise.
bool ge_EmitTrapezoid(const FillTrapezoid& trapezoid);
bool ge_EmitLine(const FillSegment& segment);
bool ge_EmitRect(const FixedBox& box);
bool ge_EmitParallelogram(FixedPoint corner, FixedPoint shortEdge, FixedPoint longEdge);
bool ge_EmitTriangle(FixedPoint top, FixedPoint second, FixedPoint third);
bool ge_EmitStamp(const FixedBox& box, const PenStamp& stamp, const StampCuts& cuts);

}  // namespace vesk
