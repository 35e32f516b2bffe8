#include "render/player.h"

#include "raster/color/halftone.h"
#include "render/commands.h"

namespace vesk {
namespace {

void takePaintState(const BandPaintState& state) {
    bandPlayer.brushColour = state.rgb();
    bandPlayer.currentScreenSet = &ht_MatrixSet(state.matrixSet).screens;
}

// The painters apply transparency themselves, so with it they need the code as the job set it.
void takeStateWord(DlCommand word) {
    BandPlayerState& player = bandPlayer;
    player.rop_CurrentIndex = uint8_t(word);
    if ((word & kKeepTxBit) == 0) {
        player.paintTx = (word & kPaintTxBit) != 0;
        player.sourceTx = (word & kSourceTxBit) != 0;
        if (player.paintTx || player.sourceTx) player.rop_CurrentIndex = uint8_t(word >> 8);
    }
    player.readsDest = player.paintTx || player.sourceTx || !rop_IgnoresDest(player.rop_CurrentIndex);
}

// The next paint state that one of the few commands after the cursor takes, or null; `following` commands of the band
// are left.
const BandPaintState* nextPaintState(DlCursor ahead, int following) {
    for (int i = 0; i < std::min(following, 3); ++i) {
        const DlCommand command = ahead.word();
        if (dlOpcode(command) == DL_PAINT_STATE) return ahead.pointer<const BandPaintState>();
        ahead.skip(dlFollowingWords(command));
    }
    return nullptr;
}

}  // namespace

void band_RgbBeginBand(const BandPlay& band) {
    bandPlayer = {.band = band, .limits = band.pixels(), .clip = band.pixels(), .cursor = {band.firstBlock}};
    band_RgbForgetPainter();
}

int band_RgbPlayList(const BandPlay& band) {
    band_RgbBeginBand(band);
    DlCursor& cursor = bandPlayer.cursor;
    for (int count = band.commandCount; count > 0 && !memoryState.memFailed; --count) {
        const DlCommand command = cursor.word();
        switch (dlOpcode(command)) {
            case DL_PAINT_STATE:
                takePaintState(*cursor.pointer<const BandPaintState>());
                // On a page of many colours the states are read in an order that the processor cannot foresee.
                if (const auto* next = reinterpret_cast<const uint8_t*>(nextPaintState(cursor, count - 1))) {
                    __builtin_prefetch(next);
                    __builtin_prefetch(next + sizeof(BandPaintState) - 1);
                }
                break;
            case DL_STATE: takeStateWord(command); break;
            case DL_PHASE: break;
            case DL_GROUP: band_RgbPatternGroup(command); break;
            case DL_TRAPEZOIDS: count -= band_RgbDrawTrapezoidLists(command, count - 1); break;
            default: band_RgbDrawCommand(command, Pattern::brush);
        }
    }
    band_RgbPaintHeldBoxes();
    return 1;
}

}  // namespace vesk
