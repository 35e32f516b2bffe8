// The display-list writer's state: what each band has been told, the current brush, and pattern groups.
#pragma once

#include <algorithm>
#include <array>
#include <span>

#include "raster/color/halftone.h"
#include "vector/list/display_list.h"

namespace vesk {

struct RenderedTile;

constexpr uint32_t kNullBrushMarker = 4095;

struct BandWriter {
    DlCommand bandLastState = kInitialStateWord;
    uint32_t txBits = 0;  // the transparency modes that a player has in force at the end of the list
    const HalftoneState* bandLastPaint = nullptr;
    DlCommand bandLastPhase = dlCommand(DL_PHASE);
    uint32_t* bandGroupHeader = nullptr;      // the command word of the open pattern group
    std::array<uint32_t*, 2> groupCorners{};  // its two corner words
    PixelBox bandBBox{};
    uint32_t* bandTrapList = nullptr;  // the command word of the open trapezoid list, if that is the last command
};

// The end of the page's clip table.
struct ClipTableWriter {
    ClipRectChunk* clipRectChunk = nullptr;
    const ClipRect* clipRectLast = nullptr;
    uint32_t clipRectCount = 0;
};

struct WriterState {
    DlCommand curStateWord = kInitialStateWord;
    DlCommand curPhaseWord = dlCommand(DL_PHASE);
    uint32_t brushMarker = 0;
    bool groupMode = false;  // the brush is a raster pattern, so commands go into pattern groups
    RenderedTile* curTile = nullptr;
    bool strokeTrapMode = false;  // trapezoids are parts of a stroke body
    bool bigStampNoCost = false;
    int bandHint = 0;  // the first band of the rows last looked up
    int dlPageSerial = 1;
    ClipTableWriter clipTable;
    std::array<BandWriter, kMaxBands> bands;
};

inline WriterState writer;

// Inclusive; empty when last < first.
struct BandRange {
    int first, last;
};

// The bands of the page that hold any of the rows top..bottom. Every band index comes from here.
inline BandRange ge_BandsOfRows(int top, int bottom) {
    if (bottom < top || bottom < 0) return {0, -1};
    const int64_t lines = page.linesPerBand;
    const int from = std::max(top, 0);
    // Shapes mostly come down the page one after another within a band, and most lie within one; then no division is
    // needed. The hint holds whatever band was found last, on this page or another, and is tested before it is used.
    int& first = writer.bandHint;
    if (from < first * lines || from - first * lines >= lines) first = int(from / lines);
    const int last = bottom - first * lines < lines ? first : int(bottom / lines);
    return {first, std::min(last, page.bandCount - 1)};
}

// Everything below that returns bool returns false when memory has run out.

// Makes a pen or brush current, under curStateWord. A null source leaves the paint state as it is.
bool ge_SetupBrush(const PaintSource& source, const Shared<MatrixSet>& matrixSet, ObjectClass objectClass);

// Whether the band has been told the state word and the paint state in force, as far as they are known here.
inline bool ge_BandHasState(int band) {
    const BandWriter& told = writer.bands[band];
    const HalftoneState* paint = halftone.htCurrent;
    return (!paint || paint == told.bandLastPaint) && writer.curStateWord == told.bandLastState;
}

// Whether a band that has the state in force needs no phase word either.
inline bool ge_BandHasPhase(int band) {
    return writer.brushMarker == 0 || writer.brushMarker == kNullBrushMarker ||
           writer.bands[band].bandLastPhase == writer.curPhaseWord;
}

// These write the state, paint-state and phase commands that a band needs before a drawing command.
bool ge_EmitStateWord(int band);
bool ge_PrepareBand(int band);
bool ge_PrepareBandRop(int band);    // with the effective ROP as the state
bool ge_PrepareBandPhase(int band);  // with the phase

// The same, but nothing in group mode. Most bands have been told all of it already, and without transparency, which
// would add to the state word, the tests of ge_PrepareBandPhase show that here.
inline bool ge_PrepareBandColour(int band) {
    return writer.groupMode ||
           (!graphicsState.paintTxMode && !graphicsState.sourceTxMode && ge_BandHasState(band) &&
            ge_BandHasPhase(band)) ||
           ge_PrepareBandPhase(band);
}

// Appends one drawing command and counts it: in the band, or in group mode in the band's open group. In group mode a
// band without an open group is passed over.
bool ge_AppendCommand(int band, std::span<const uint32_t> words);

// Outside group mode a trapezoid joins the band's open list where that has the same one-word header and room in its
// count; a list is open only while it is the band's last command.
inline bool ge_JoinsOpenList(int band, std::span<const uint32_t> header) {
    const uint32_t* const open = writer.bands[band].bandTrapList;
    return open && header.size() == 1 && (*open & ~kCountBits) == header[0] && dlCount(*open) < kMaxTrapezoidCount;
}

// Outside group mode, where the band's last block has room for all of a trapezoid, it goes there in one piece, into the
// open list or under a command of its own; nothing is allocated, so nothing can fail. Its list stays open. False when
// it does not fit.
inline bool ge_PutTrapezoidInBlock(int band, std::span<const uint32_t> header, std::span<const uint32_t> trapezoid) {
    BandDisplayList& list = displayLists.bands[band];
    const bool joins = ge_JoinsOpenList(band, header);
    const size_t words = (joins ? 0 : header.size()) + trapezoid.size();
    if (!list.pLastBlock || words >= size_t(std::end(list.pLastBlock->words) - list.pWritePos)) return false;
    uint32_t*& open = writer.bands[band].bandTrapList;
    uint32_t* at = list.pWritePos;
    if (!joins) {
        open = at;
        for (const uint32_t word : header) *at++ = word;
        ++list.commandCount;
    }
    for (const uint32_t word : trapezoid) *at++ = word;
    list.pWritePos = at;
    ++*open;
    return true;
}

// Appends a trapezoid to the band's open list, which it first opens with `header` where that is needed; the second
// is the way of a trapezoid that does not go into the last block as it is.
bool ge_AppendTrapezoidToList(int band, std::span<const uint32_t> header, std::span<const uint32_t> trapezoid);
inline bool ge_AppendTrapezoid(int band, std::span<const uint32_t> header, std::span<const uint32_t> trapezoid) {
    return (!writer.groupMode && ge_PutTrapezoidInBlock(band, header, trapezoid)) ||
           ge_AppendTrapezoidToList(band, header, trapezoid);
}

// Opens a pattern group over the box in every band that it covers.
bool ge_EmitObjectHeader(const FixedBox& box);
// Opens a group over the visible part of the box, or widens the open one. Also false when nothing is visible.
bool ge_EmitBBox(const FixedBox& box);

void ge_CloseTrapLists(BandRange bands);
// Closes open lists and groups and clears the cost estimates.
bool ge_ResetBands(int first, int last);
void ge_PickCostliestBand();
void ge_FreeEmptyBandGlyphs();
bool ge_EmitNop(Fixed yTop, Fixed yBottom);

}  // namespace vesk
