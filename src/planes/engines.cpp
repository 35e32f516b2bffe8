/*
 * Gives the shared player its two engines. Each has a state, a ROP table, a pattern word and its
 * own handlers, bound into one PlaneEngine object; a play function fills the state from the pass
 * settings and starts the player, which calls the handlers back as it meets their commands. Engine
 * A's handlers read planePassA during the play, so it must not change until the play returns.
 */
#include "planes/engines.h"

#include "planes/plane_tiles.h"
#include "render/image_draw.h"

namespace vesk {

constinit const RopTable rop_TableB = rop_MakeTable<rop_PatternB>();

namespace {

// A window-anchored tile is of no use to the next group.
void dropWindowTiles(RenderedTile& tile) {
    if (tile.anchoredAtPage) return;
    tile.colourTile = {};
    tile.planeTiles = {};
}

// False in engine A's pre-pass, where planeBuffer is null. The group's commands are read all the
// same; only the tile is left out.
bool canPaint(const PlanePlayerState& state, const PlaneGroup& group) {
    return state.combines && state.play.planeBuffer && group.countedSize > 0 && !isEmpty(group.window);
}

// Engine A.

extern const PlaneEngine engineA;
PlanePlayerState stateA;

// A colour band is painted without a ROP, so there the cells stand for what the ROP makes of the colour.
void prepareCells(const BandPaintState& paint) {
    // The ROP takes its pattern operand from rop_PatternA, so the colour must be there before
    // rop_CurrentFn is called below.
    rop_PatternA = stateA.colourWord;
    const bool asGiven = paint.kind != SourceKind::rgb && !planePassA.bColorBand;
    ht_SolidColorCells(paint, asGiven ? stateA.colourWord : stateA.rop_CurrentFn(0, 0));
}

// The screen set and the colour are kept even while shapes are skipped, because band_PlaneCmdImage
// hands both to the colour renderer.
void takePaintStateA(DlCommand /*command*/, const BandPaintState& paint) {
    stateA.currentScreenSet = &ht_MatrixSet(paint.matrixSet).screens;
    stateA.colourWord = paint.rgb();
    if (stateA.bSkipDraw) return;
    planePassA.bPrePass ? prepareCells(paint) : band_SelectPlaneSlot(engineA, ht_PlaneSlot(paint, stateA.plane));
}

void takeStateWordA(DlCommand word) {
    band_SelectPlaneRop(engineA, uint8_t(word));
    const bool transparent = (word & kKeepTxBit) == 0 && (word & (kPaintTxBit | kSourceTxBit)) != 0;
    stateA.bSkipDraw = planePassA.bColorBand && (transparent || !rop_IgnoresDest(uint8_t(word)));
}

// The band output has told the colour renderer where images go.
void band_PlaneCmdImage() {
    // Reading the pointer moves the cursor past the operand, so it comes before the pre-pass
    // returns.
    ImageRecord* image = stateA.cursor.pointer<ImageRecord>();
    if (planePassA.bPrePass) return;
    band_RgbBeginBand(stateA.play.band);
    bandPlayer.brushColour = stateA.colourWord;
    // The code as written, since planeRopIndex may hold the one looked up for combining planes.
    bandPlayer.rop_CurrentIndex = stateA.ropAsWritten;
    bandPlayer.currentScreenSet = stateA.currentScreenSet;
    band_RenderImage(image);
}

bool band_PlanePatternGroup(const PlaneGroup& group) {
    std::optional<PlanePattern> tile;
    if (canPaint(stateA, group)) {
        stateA.currentScreenSet = &ht_MatrixSet(group.tile.matrixSet).screens;
        tile = pat_HalftoneTile(group.tile, group.window, stateA.plane);
    }
    band_PlayPlaneGroup(engineA, group, tile ? &*tile : nullptr);
    dropWindowTiles(group.tile);
    return true;
}

const PlaneEngine engineA = {stateA,         rop_TableA,         rop_PatternA,          takePaintStateA,
                             takeStateWordA, band_PlaneCmdImage, band_PlanePatternGroup};

// Engine B.

extern const PlaneEngine engineB;
PlanePlayerState BPlayerState;

void takePaintStateB(DlCommand command, const BandPaintState& paint) {
    const PlaneSlot slot = ht_PlaneSlot(paint, BPlayerState.plane);
    // All the cells that overflow have one code.
    const bool isCurrent = std::exchange(BPlayerState.levelCache, slot.code) == slot.code && !slot.overflow;
    // A code equal to the last one leaves the selected cell in place; an overflow cell is selected
    // each time, as two of them may differ under the same code.
    if (!isCurrent) band_SelectPlaneSlot(engineB, slot);
    band_TakePhase(BPlayerState, command);
}

void takeStateWordB(DlCommand word) { band_SelectPlaneRop(engineB, uint8_t(word)); }

void band_BCmdImageSkip() { BPlayerState.cursor.skip(dlOperandWords(dlCommand(DL_IMAGE))); }

bool band_BPatternGroup(const PlaneGroup& group) {
    const bool paints = canPaint(BPlayerState, group);
    const TileFill currentFill = {BPlayerState.cell, rop_PatternB != 0};
    const PatternRecordB record = {group.tile, group.window, BPlayerState.plane, currentFill};
    const std::optional<PlanePattern> tile = paints ? pat_TilePhaseB(record) : std::nullopt;
    band_PlayPlaneGroup(engineB, group, tile ? &*tile : nullptr);
    dropWindowTiles(group.tile);
    // playGroup leaves rop_PatternB all ones. Were the cache kept, a paint with the same code as
    // before the group would not select its slot, and a no-ink paint would come out solid.
    BPlayerState.levelCache = -1;
    return !paints || tile;
}

const PlaneEngine engineB = {BPlayerState,   rop_TableB,         rop_PatternB,      takePaintStateB,
                             takeStateWordB, band_BCmdImageSkip, band_BPatternGroup};

}  // namespace

int band_PlanePlayList(const PlanePlay& play) {
    const PlanePassA& pass = planePassA;
    band_BeginPlanePlay(engineA, play, pass.curPlane, !pass.bColorBand && !pass.bPrePass);
    // This has to follow band_BeginPlanePlay, which copies the play into the state.
    if (pass.bPrePass) stateA.play.planeBuffer = nullptr;
    return band_PlayPlaneCommands(engineA);
}

int band_BPlayList(const PlanePlay& play) {
    // A planeNumber of 0 gives kKeyPlane, 1 the plane below it.
    band_BeginPlanePlay(engineB, play, kKeyPlane - planePassB.planeNumber, planePassB.bUseRop);
    return band_PlayPlaneCommands(engineB);
}

}  // namespace vesk
