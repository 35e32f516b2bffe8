/*
 * Plays a band's commands for either engine. band_BeginPlanePlay sets up the state and must come
 * before band_PlayPlaneCommands, which takes word after word from the cursor and passes it on by
 * opcode. Paint states and phases change the state, from which the brush for the shapes that
 * follow is made anew. Each handler has to read exactly its command's operands, because the next
 * word is taken for a command.
 */
#include "planes/player.h"

#include "planes/commands.h"
#include "render/shape_walkers.h"

namespace vesk {
namespace {

constexpr int kFirstFarCell = 255;
constexpr int kMostOneWordRows = 64;

void ht_SelectCell(PlanePlayerState& state, const PlaneSlot& slot) {
    // An overflow cell is not looked up in the list; the slot itself points to it.
    state.cell = slot.code == kOverflowCode ? slot.overflow : &ge_PlaneListEntry(*state.cellRecord, slot.code);
    state.farCell = slot.code >= kFirstFarCell;
}

// The first cells of a plane follow the page's line phase, and the smallest of those its column phase as well.
PlanePattern brushPattern(const PlanePlayerState& state) {
    // Without a cell the brush is empty, and rop_Pattern tells ink from no ink.
    if (!state.cell) return {};
    const HalftoneCell& cell = *state.cell;
    const int top = state.farCell ? state.phaseY : -state.cellRecord->cellYOffset;
    const auto pattern = [&](int left, SpanFunction* fill, SpanFunction* mask) {
        return PlanePattern{cell.bits(), cell.wordsPerRow, cell.rows, {left, top}, fill, mask};
    };
    if (cell.kind == CellKind::large) return pattern(state.phaseX, band_SpanFillCellAny, band_SpanMaskCellAny);
    // Large cells have left by now. A one-word cell of 65 rows, or one numbered 255 or more, goes
    // on to the general functions with phaseX.
    if (cell.wordsPerRow == 1 && cell.rows <= kMostOneWordRows && !state.farCell) {
        return pattern(state.cellRecord->cellXRotation, band_SpanFillCell1, band_SpanMaskCell1);
    }
    return pattern(state.phaseX, band_SpanFillCellN, band_SpanMaskCellN);
}

bool playGroup(const PlaneEngine& engine, DlCommand header) {
    DlCursor& cursor = engine.state.cursor;
    // Read into a variable first, because the order in which a call's arguments are evaluated is
    // not fixed.
    const PixelPoint topLeft = cursor.point();
    const PixelBox window = band_GroupWindow(boxOfCorners(topLeft, cursor.point()), engine.state.limits);
    const bool played = engine.patternGroup({*cursor.pointer<RenderedTile>(), window, dlGroupSize(header)});
    // Whatever slot was selected before the group, the pattern word is solid after it, until a
    // slot without a cell is selected again.
    engine.rop_Pattern = ~0u;
    return played;
}

}  // namespace

void band_BeginPlanePlay(const PlaneEngine& engine, const PlanePlay& play, int plane, bool combines) {
    // Replaces the whole state, so nothing of the previous play carries over; combines has to be
    // in place before band_SelectPlaneRop reads it.
    engine.state = {.play = play,
                    .plane = plane,
                    .combines = combines,
                    .limits = play.band.pixels(),
                    .cursor = {play.band.firstBlock},
                    .cellRecord = play.halftoneRecords[plane]};
    band_SelectPlaneRop(engine, kDefaultRop);
    // Until the first paint state the colour is black: solid in the key plane, no ink in the
    // others.
    band_SelectPlaneSlot(engine, {plane == kKeyPlane ? kSolidInkCode : kNoInkCode});
}

int band_PlayPlaneCommands(const PlaneEngine& engine) {
    PlanePlayerState& state = engine.state;
    PlanePattern brush;
    // A group counts as one command here, as band_PlayPlaneGroup reads those inside it.
    for (int count = state.play.band.commandCount; count > 0; --count) {
        const DlCommand command = state.cursor.word();
        switch (dlOpcode(command)) {
            case DL_PAINT_STATE:
                engine.takePaintState(command, *state.cursor.pointer<const BandPaintState>());
                brush = brushPattern(state);
                break;
            case DL_PHASE:
                band_TakePhase(state, command);
                brush = brushPattern(state);
                break;
            case DL_STATE: engine.takeStateWord(command); break;
            case DL_IMAGE:
            case DL_IMAGE_TRAPS: engine.image(); break;
            case DL_GROUP:
                if (!playGroup(engine, command)) return 0;
                break;
            default: band_PlaneDrawCommand(engine, command, state.bSkipDraw ? nullptr : &brush, Enclosure::band);
        }
    }
    return 1;
}

void band_SelectPlaneRop(const PlaneEngine& engine, uint8_t code) {
    PlanePlayerState& state = engine.state;
    state.ropAsWritten = code;
    state.planeRopIndex = state.combines ? rop_InvertTable[255 - code] : code;
    state.rop_CurrentFn = engine.ropTable[state.planeRopIndex];
}

void band_SelectPlaneSlot(const PlaneEngine& engine, const PlaneSlot& slot) {
    if (slot.code != kNoInkCode && slot.code != kSolidInkCode) return ht_SelectCell(engine.state, slot);
    engine.state.cell = nullptr;
    engine.rop_Pattern = slot.code == kSolidInkCode ? ~0u : 0;
}

void band_TakePhase(PlanePlayerState& state, DlCommand command) {
    // A word ending in 0x0305 gives a phaseX of 5 and a phaseY of 3.
    state.phaseX = uint8_t(command);
    state.phaseY = uint8_t(command >> 8);
}

void band_PlayPlaneGroup(const PlaneEngine& engine, const PlaneGroup& group, const PlanePattern* tile) {
    // The counted sizes alone end the loop. Without a tile the commands are still read, which
    // leaves the cursor behind the group.
    for (int64_t left = group.countedSize; left > 0;) {
        const DlCommand command = engine.state.cursor.word();
        left -= dlCountedSize(command);
        band_PlaneDrawCommand(engine, command, tile, Enclosure::group);
    }
}

}  // namespace vesk
