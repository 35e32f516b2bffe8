/*
 * Writes commands into the band lists and remembers in `writer` what each band has already been
 * told, so that state, paint and phase words are written only where they differ. ge_SetupBrush
 * comes first and decides the mode: a halftone brush has its commands put straight into the band,
 * while a pattern brush gathers them under a group header whose size grows with each command.
 * Bands are then prepared, or groups opened, before anything is appended. The writer keeps
 * pointers into the lists, to group headers, corner words and trapezoid counts, and updates those
 * words in place.
 */
#include "vector/list/writer.h"

#include "base/hooks.h"
#include "raster/pattern/tile.h"
#include "text/lifecycle.h"
#include "vector/clip/paint_clip.h"
#include "vector/lifecycle.h"

namespace vesk {
namespace {

constexpr uint32_t kTxBits = kPaintTxBit | kSourceTxBit;
constexpr uint32_t kMaxGroupSize = 0xFFFFFF;

bool putCommand(int band, std::span<const uint32_t> words) {
    BandDisplayList& list = displayLists.bands[band];
    // Whatever follows an open trapezoid list ends it, since a trapezoid added later would land
    // behind the new command. For this reason ge_AppendTrapezoidToList sets the pointer only after
    // its own command has been put.
    writer.bands[band].bandTrapList = nullptr;
    if (!band_DlPutWords(list, words)) return false;
    ++list.commandCount;
    return true;
}

bool putCommand(int band, DlCommand command) { return putCommand(band, {&command, 1}); }

// Where the band's next word will go; null when memory has run out.
uint32_t* nextWord(int band) {
    // Callers take this address before they put a command word, so that they can raise its count
    // or size later. A block is allocated here only for a band that has none.
    BandDisplayList& list = displayLists.bands[band];
    return list.pLastBlock || band_DlNewBlock(list) ? list.pWritePos : nullptr;
}

// This changes the shared state word, not a band's copy, so it must run before that word is
// compared with bandLastState. The band's content flag is set even where the word turns out to be
// known already.
void addTransparency(int band) {
    const uint32_t bits =
        (graphicsState.paintTxMode ? kPaintTxBit : 0) | (graphicsState.sourceTxMode ? kSourceTxBit : 0);
    if (bits == 0) return;
    writer.curStateWord |= bits | uint32_t(graphicsState.rop3) << 8;
    displayLists.bandContentFlags[band] |= kBandReadsDest;
}

bool putStateWord(int band) {
    BandWriter& told = writer.bands[band];
    const DlCommand word = writer.curStateWord;
    if (!rop_IgnoresDest(uint8_t(word))) displayLists.bandContentFlags[band] |= kBandReadsDest;
    // A word that keeps the transparency modes would keep whatever this band happened to be told last.
    const bool staleModes = (word & kKeepTxBit) != 0 && (word & kTxBits) != told.txBits;
    // If the band was last told kPaintTxBit and the new word has kKeepTxBit but no mode bits, the
    // word goes out twice: first without kKeepTxBit, which puts the modes right, then as it is.
    if (staleModes && !putCommand(band, word & ~kKeepTxBit)) return false;
    told.bandLastState = word;
    told.txBits = word & kTxBits;
    return putCommand(band, word);
}

bool putPaintState(int band) {
    const HalftoneState* state = halftone.htCurrent;
    writer.bands[band].bandLastPaint = state;
    if (!ht_MatrixSet(state->matrixSet).device) displayLists.bandContentFlags[band] |= kBandHasOwnScreen;
    if (state->kind == SourceKind::rgb) displayLists.bandContentFlags[band] |= kBandHasColour;
    // The command holds the address of the state and not its contents, so the state must stay in
    // place as long as the list is in use.
    return putCommand(band, std::array{dlCommand(DL_PAINT_STATE), lowWord(state), highWord(state)});
}

// In a grey space only the first byte of a colour counts. But producers paint coloured stencils and large glyphs by
// choosing the colour first and then a black-and-white palette, which must leave that colour alone.
SourceKind paintedKind(const PaintSource& source) {
    const bool stencil = source.setInColour && colorState.colorSpace == ColorSpace::palette;
    return colorState.effectiveSpace() == ColorSpace::grey && !stencil ? SourceKind::grey : source.kind;
}

// The pending flag is read and cleared in one step, so a device screen gets its origin for one
// brush and phase 0 after that, while any other screen gets its origin each time. Origins are cut
// to a byte each: x 5 and y 3 give 0x0305, and -1 becomes 255.
void setPhaseWord(const MatrixSet& set) {
    const bool pending = std::exchange(halftone.ditherOriginPending, false);
    const PlaneScreen& screen = set.screens[0];
    const auto phase = uint32_t((screen.originY & 0xFF) << 8 | (screen.originX & 0xFF));
    writer.curPhaseWord = dlCommand(DL_PHASE, pending || !set.device ? phase : 0);
}

// Nothing is written to the list; the writer only lets go of its pointers.
void closeBand(int band) {
    writer.bands[band].bandGroupHeader = nullptr;
    writer.bands[band].bandTrapList = nullptr;
}

// The corner words are rewritten where they stand in the list, so a group can still grow after
// commands have been added to it.
void setGroupBox(BandWriter& group, const PixelBox& box) {
    group.bandBBox = box;
    *group.groupCorners[0] = packHalves(box.left, box.top);
    *group.groupCorners[1] = packHalves(box.right, box.bottom);
}

bool openGroup(int band, const PixelBox& box) {
    BandWriter& group = writer.bands[band];
    BandDisplayList& list = displayLists.bands[band];
    closeBand(band);
    uint32_t* header = nextWord(band);
    if (!header || !putCommand(band, dlCommand(DL_GROUP))) return false;
    // The corners are put as zeros one at a time, so that the place of each is known, and are
    // filled in by setGroupBox.
    for (uint32_t*& corner : group.groupCorners) {
        corner = list.pWritePos;
        if (!band_DlPutWord(list, 0)) return false;
    }
    setGroupBox(group, box);
    group.bandGroupHeader = header;
    group.bandLastPaint = nullptr;  // the players forget the paint state after a group
    displayLists.bandContentFlags[band] |= kBandHasGroup | (writer.curTile->kind != 1 ? kBandHasColour : 0);
    return band_DlPutWords(list, std::array{lowWord(writer.curTile), highWord(writer.curTile)});
}

// Widens the tile's band range to take in the box. A tile on bands 2 to 3 with a new box on 5 to 6
// ends with 2 to 6 and a count of 5, band 4 included. A box off the page leaves the tile as it
// was.
BandRange bandsOfGroup(const PixelBox& box) {
    const BandRange bands = ge_BandsOfRows(box.top, box.bottom);
    RenderedTile& tile = *writer.curTile;
    if (bands.first <= bands.last) {
        tile.firstBand = std::min(tile.firstBand, bands.first);
        tile.lastBand = std::max(tile.lastBand, bands.last);
        tile.bandCount = tile.lastBand - tile.firstBand + 1;
    }
    return bands;
}

// A group whose size field is about to overflow goes on under a second header.
bool makeRoomInGroup(int band) {
    const BandWriter& group = writer.bands[band];
    // A whole block's worth of words is kept in reserve for the next append. The box is passed as
    // a copy, since openGroup assigns to the very field it comes from.
    return dlGroupSize(*group.bandGroupHeader) + kBlockWords <= kMaxGroupSize ||
           openGroup(band, PixelBox(group.bandBBox));
}

// What ge_PrepareBand does when the band may lack the state word or the paint state, kept apart so that the common case
// of a band that has both costs no more than its tests.
[[gnu::noinline]] bool tellBand(int band) {
    const BandWriter& told = writer.bands[band];
    const HalftoneState* paint = halftone.htCurrent;
    const bool paintIsKnown = !paint || paint == told.bandLastPaint ||
                              (told.bandLastPaint && ht_SameHalftoneState(*told.bandLastPaint, *paint));
    // An equal state at another address counts as known, but bandLastPaint keeps the old address,
    // so ge_BandHasState goes on sending such a band here.
    if (paintIsKnown) return writer.curStateWord == told.bandLastState || putStateWord(band);
    if (paint->stateWord != writer.curStateWord && !ge_CachePaintState(*paint, writer.curStateWord)) return false;
    // A change of paint writes the state word again as well, ahead of the paint state, even if the
    // band already has it.
    return putStateWord(band) && putPaintState(band);
}

}  // namespace

void ge_InitWriter() {
    writer = {};
    paintClip = {};
    ge_ReturnOne();
}

void ge_ResetPageWriter() {
    // ge_InitWriter sets the serial back to 1, so the next one is worked out before it and stored
    // after: page 7 is followed by 8.
    const int nextSerial = writer.dlPageSerial + 1;
    ge_InitWriter();
    writer.dlPageSerial = nextSerial;
    displayLists.dlTotalBytes = 0;
}

bool ge_SetupBrush(const PaintSource& source, const Shared<MatrixSet>& matrixSet, ObjectClass objectClass) {
    writer.groupMode = false;
    if (source.kind == SourceKind::null) return true;
    if (source.kind == SourceKind::pattern) {
        writer.curTile = pat_FindRenderedTile(source);
        writer.groupMode = writer.curTile != nullptr;
        // Groups left open belong to the tile before, and commands for the new one must not join
        // them. Each band therefore needs a new group before it takes any.
        for (int band = 0; band < page.bandCount; ++band) closeBand(band);
        return writer.groupMode;
    }
    // The state is selected under the current state word, which must be set before this call.
    if (!ht_SelectHalftoneState(paintedKind(source), source.colour, matrixSet, objectClass, writer.curStateWord))
        return false;
    setPhaseWord(ht_MatrixSet(matrixSet));
    return true;
}

// Leaves the paint state out, which suits ge_EmitObjectHeader: the group that follows names its
// tile instead.
bool ge_EmitStateWord(int band) {
    addTransparency(band);
    return writer.curStateWord == writer.bands[band].bandLastState || putStateWord(band);
}

bool ge_PrepareBand(int band) {
    addTransparency(band);
    return ge_BandHasState(band) || tellBand(band);
}

bool ge_PrepareBandRop(int band) {
    // The word is built afresh and stays in force for later calls; ge_PrepareBand then adds any
    // transparency to it.
    writer.curStateWord = dlStateWord(graphicsState.effectiveRop3);
    return ge_PrepareBand(band);
}

bool ge_PrepareBandPhase(int band) {
    if (!ge_PrepareBand(band)) return false;
    if (ge_BandHasPhase(band)) return true;
    writer.bands[band].bandLastPhase = writer.curPhaseWord;
    return putCommand(band, writer.curPhaseWord);
}

bool ge_AppendCommand(int band, std::span<const uint32_t> words) {
    if (!writer.groupMode) return putCommand(band, words);
    BandWriter& group = writer.bands[band];
    if (!group.bandGroupHeader) return true;
    group.bandTrapList = nullptr;
    // Room is made before the words are put, as this may open a second header, and the size must
    // be added to the header that the words follow. Commands inside a group do not raise
    // commandCount; the group counts as one.
    if (!makeRoomInGroup(band) || !band_DlPutWords(displayLists.bands[band], words)) return false;
    *group.bandGroupHeader += dlCountedSize(words[0]);
    return true;
}

bool ge_AppendTrapezoidToList(int band, std::span<const uint32_t> header, std::span<const uint32_t> trapezoid) {
    BandWriter& open = writer.bands[band];
    // In group mode the band must have an open group. This step comes before the test for joining,
    // because a second header closes the open list.
    if (writer.groupMode && !makeRoomInGroup(band)) return false;
    const bool joins = writer.groupMode ? open.bandTrapList && dlCount(*open.bandTrapList) < kMaxTrapezoidCount
                                        : ge_JoinsOpenList(band, header);
    if (!joins) {
        uint32_t* command = nextWord(band);
        if (!command ||
            !(writer.groupMode ? band_DlPutWords(displayLists.bands[band], header) : putCommand(band, header))) {
            return false;
        }
        open.bandTrapList = command;
        if (writer.groupMode) *open.bandGroupHeader += dlCountedSize(header[0]);
    }
    if (!band_DlPutWords(displayLists.bands[band], trapezoid)) return false;
    // The count sits in the lowest bits of the command word, so adding 1 to the word counts the
    // trapezoid. Two trapezoids of 5 words in one list leave a count of 2 and add 10 to the
    // group's size, besides the header's own.
    ++*open.bandTrapList;
    if (writer.groupMode) *open.bandGroupHeader += uint32_t(trapezoid.size());
    return true;
}

bool ge_EmitObjectHeader(const FixedBox& box) {
    // The corners are put in order first, so a box given upside down or mirrored still finds its
    // bands.
    const PixelBox pixels = wholeParts(boxOfCorners<Fixed>({box.left, box.top}, {box.right, box.bottom}));
    const BandRange bands = bandsOfGroup(pixels);
    for (int band = bands.first; band <= bands.last; ++band) {
        if (!ge_EmitStateWord(band) || !openGroup(band, pixels)) return false;
    }
    return true;
}

bool ge_EmitBBox(const FixedBox& box) {
    const FixedBox visible = intersection(box, paintClip.bounds);
    if (isEmpty(visible)) return false;
    const PixelBox pixels = wholeParts(visible);
    const BandRange bands = bandsOfGroup(pixels);
    for (int band = bands.first; band <= bands.last; ++band) {
        BandWriter& group = writer.bands[band];
        if (group.bandGroupHeader) {
            // A group over (10,10)-(20,20) that meets (30,5)-(40,15) becomes (10,5)-(40,20). Each
            // band holds the box of the whole object, not cut to its own rows, and bands that this
            // box misses keep the one they had.
            setGroupBox(group, enclosing(group.bandBBox, pixels));
        } else if (!ge_PrepareBand(band) || !openGroup(band, pixels)) {
            return false;
        }
    }
    return true;
}

void ge_CloseTrapLists(BandRange bands) {
    for (int band = bands.first; band <= bands.last; ++band) writer.bands[band].bandTrapList = nullptr;
}

bool ge_ResetBands(int first, int last) {
    const bool wholePage = first == 0 && last == page.bandCount - 1;
    for (int band = std::max(first, 0); band <= std::min(last, kMaxBands - 1); ++band) {
        closeBand(band);
        // After a memory failure the estimates are kept, and the function returns false.
        if (!memoryState.memFailed) displayLists.bands[band].renderCost = 0;
    }
    // The glyphs of the band lists are drawn by no page that is still held. Those that an earlier, taller page drew
    // last wait in the lists of bands below this page's, which go with the rest.
    if (wholePage) {
        for (int band = 0; band < kMaxBands; ++band) font_FreeBandGlyphs(band);
    }
    return !memoryState.memFailed;
}

void ge_PickCostliestBand() {
    const auto& lists = displayLists.bands;
    // The first band wins a tie. Its cost is then cleared, so with costs 5, 9, 9 one call takes
    // band 1 and the next band 2.
    const auto band = int(std::ranges::max_element(lists, {}, &BandDisplayList::renderCost) - lists.begin());
    closeBand(band);
    displayLists.bands[band].renderCost = 0;
}

void ge_FreeEmptyBandGlyphs() {
    for (int band = 0; band < page.bandCount; ++band) {
        // Every band is closed, also those with commands in them, so later trapezoids start a new
        // list.
        closeBand(band);
        if (!displayLists.bands[band].pFirstBlock) font_FreeBandGlyphs(band);
    }
}

// Both rows are inclusive, so a bottom on the first row of a band reaches that band too. No state
// is written first, and in group mode bands without an open group get nothing.
bool ge_EmitNop(Fixed yTop, Fixed yBottom) {
    const BandRange bands = ge_BandsOfRows(wholePart(yTop), wholePart(yBottom));
    for (int band = bands.first; band <= bands.last; ++band) {
        if (!ge_AppendCommand(band, std::array{dlCommand(DL_NOP, writer.brushMarker)})) return false;
    }
    return true;
}

}  // namespace vesk
