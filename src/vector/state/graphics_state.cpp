/*
 * Works out the raster operation that is really in force and resets the scalar parameters to their
 * defaults. A table built at compile time holds the result for each ROP3 code under each mix of
 * transparency modes and null brush. The result is cached in graphicsState, so a change to the
 * code, a mode or the brush has to be followed by rop_UpdateEffective.
 */
#include "vector/state/graphics_state.h"

#include "raster/color/color_state.h"
#include "vector/lifecycle.h"

namespace vesk {
namespace {

// A ROP3 code is a truth table; these are the tables of its three operands. A bit value of 1 is white.
constexpr unsigned kP = 0xF0;
constexpr unsigned kS = 0xCC;
constexpr unsigned kD = 0xAA;

constexpr uint8_t effectiveRop(unsigned code, bool sourceTx, bool paintTx, bool nullBrush) {
    // An operand matters when the half of the table where it is 1 differs from the half where it
    // is 0. For 0xF0 both halves give 0x30, so the source is unused.
    const bool usesS = (code & kS) >> 2 != (code & ~kS);
    const bool usesP = (code & kP) >> 4 != (code & ~kP);
    // Without a brush, a code that needs the pattern leaves the destination as it is (0xAA), apart
    // from two cases that become 0xA8.
    if (nullBrush && usesP) return code == 0xA0 || (code == kP && paintTx) ? 0xA8 : kD;
    // Marks the table entries where a transparent operand is white; these take the destination's
    // bit. For 0xFC with a transparent source the mask is 0xCC, and 0x30 | 0x88 gives 0xB8.
    const unsigned keepsDest = (sourceTx && usesS ? kS : 0) | (paintTx && usesP ? kP & ~kS : 0);
    return uint8_t((code & ~keepsDest) | (kD & keepsDest));
}

constexpr auto rop_TxTable = [] {
    std::array<std::array<uint8_t, 8>, 256> table{};
    for (unsigned code = 0; code < 256; ++code) {
        // The column bits are 1 for source, 2 for paint and 4 for a null brush; lookUpRop must use
        // the same weights.
        for (unsigned column = 0; column < 8; ++column) {
            table[code][column] = effectiveRop(code, column & 1, column & 2, column & 4);
        }
    }
    return table;
}();

static_assert(rop_TxTable[0xCC] == std::array<uint8_t, 8>{0xCC, 0x88, 0xCC, 0x88, 0xCC, 0x88, 0xCC, 0x88});
static_assert(rop_TxTable[0xF0] == std::array<uint8_t, 8>{0xF0, 0xF0, 0xE0, 0xE0, 0xAA, 0xAA, 0xA8, 0xA8});
static_assert(rop_TxTable[0xFC] == std::array<uint8_t, 8>{0xFC, 0xB8, 0xEC, 0xA8, 0xAA, 0xAA, 0xAA, 0xAA});

uint8_t lookUpRop(bool sourceTx) {
    const bool nullBrush = colorState.brush.kind == SourceKind::null;
    return rop_TxTable[graphicsState.rop3][sourceTx + 2 * graphicsState.paintTxMode + 4 * nullBrush];
}

}  // namespace

void rop_UpdateEffective() { graphicsState.effectiveRop3 = lookUpRop(graphicsState.sourceTxMode); }

uint8_t rop_EffectiveOpaqueSource() { return lookUpRop(false); }

void rop_ResetState() {
    graphicsState.paintTxMode = graphicsState.sourceTxMode = false;
    graphicsState.rop3 = graphicsState.effectiveRop3 = kDefaultRop;
}

void rop_ResetAtPage() { rop_ResetState(); }

// The order of the character transforms is not reset here; state_SetPageDefaultTransform clears
// it.
void state_ResetCharAttributes() {
    GraphicsState& state = graphicsState;
    state.penWidth = 1;
    state.fillMode = state.clipMode = FillRule::nonZero;
    state.charScaleX = state.charScaleY = 1;
    state.charShearX = state.charShearY = state.charAngle = state.charBoldValue = 0;
    state.charSubMode = state.writingMode = 0;
}

void state_ResetLineAttributes() {
    graphicsState.lineCap = LineCap::butt;
    graphicsState.lineJoin = LineJoin::miter;
    graphicsState.miterLimit = kDefaultMiterLimit;
    dashState = {};
}

}  // namespace vesk
