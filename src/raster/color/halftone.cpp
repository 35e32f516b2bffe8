#include "raster/color/halftone.h"

#include "base/error.h"
#include "base/hash_index.h"
#include "raster/color/colorimetry.h"
#include "raster/lifecycle.h"

namespace vesk {
namespace {

HashIndex<HalftoneState, ChunkedRecords<HalftoneState>> pageStates;

uint64_t hashOf(const HalftoneState& state) {
    const uint64_t colour = loadRgb(state.colour.data()) | uint64_t(state.stateWord) << 32;
    const uint32_t modes = uint32_t(state.kind) | uint32_t(state.colorSpace) << 8 | uint32_t(state.optionA) << 16 |
                           uint32_t(state.optionB) << 24;
    return hashWord(hashWord(ht_HashScreens(state.matrixSet), colour), modes);
}

bool selectExisting(const HalftoneState& wanted) {
    const auto matches = [&](const HalftoneState& state) { return ht_SameHalftoneState(state, wanted); };
    if (halftone.htCurrent && matches(*halftone.htCurrent)) return true;
    HalftoneState* found = pageStates.find(hashOf(wanted), matches);
    if (found) halftone.htCurrent = found;
    return found != nullptr;
}

bool selectNew(const HalftoneState& wanted) {
    HalftoneState* added = pageStates.add(hashOf(wanted), wanted);
    if (!added) return error_OutOfMemory();
    halftone.htCurrent = added;
    return true;
}

// Returns whether that changed the options.
bool takeOptionsOf(ObjectClass objectClass, HalftoneState& state) {
    const uint8_t optionA = 2, optionB = objectClass == ObjectClass::image ? 1 : 2;
    const bool changed = state.optionA != optionA || state.optionB != optionB;
    colorState.htOptionA = state.optionA = optionA;
    colorState.htOptionB = state.optionB = optionB;
    return changed;
}

}  // namespace

bool ht_SameHalftoneState(const HalftoneState& a, const HalftoneState& b) {
    // The colours as words: compared as arrays, they take a call for their three bytes.
    return loadRgb(a.colour.data()) == loadRgb(b.colour.data()) && a.stateWord == b.stateWord && a.kind == b.kind &&
           a.colorSpace == b.colorSpace && a.optionA == b.optionA && a.optionB == b.optionB &&
           ht_SameScreens(a.matrixSet, b.matrixSet);
}

bool ht_SelectHalftoneState(SourceKind kind, std::array<uint8_t, 3> colour, const Shared<MatrixSet>& matrixSet,
                            ObjectClass objectClass, uint32_t stateWord) {
    if (kind == SourceKind::grey) colour = {colour[0], 0, 0};
    HalftoneState wanted{.colour = colour,
                         .kind = kind,
                         .colorSpace = colorState.effectiveSpace(),
                         .optionA = uint8_t(colorState.htOptionA),
                         .optionB = uint8_t(colorState.htOptionB),
                         .stateWord = stateWord,
                         .matrixSet = matrixSet};
    if (selectExisting(wanted)) return true;
    // The kind of object has a say only when the options as they stand have found nothing.
    if (colorState.htOptionFlag && takeOptionsOf(objectClass, wanted) && selectExisting(wanted)) return true;
    return selectNew(wanted);
}

bool ge_CachePaintState(const HalftoneState& state, uint32_t stateWord) {
    HalftoneState wanted = state;
    wanted.stateWord = stateWord;
    return selectExisting(wanted) || selectNew(wanted);
}

void ht_RestoreColorState(ColorState&& saved) {
    const auto losesDownload = [](const PaintSource& inner, const PaintSource& outer) {
        return inner.matrixSet != outer.matrixSet && !ht_MatrixSet(inner.matrixSet).device;
    };
    if (losesDownload(colorState.pen, saved.pen) || losesDownload(colorState.brush, saved.brush)) {
        halftone.htUseBrushSet = false;
    }
    colorState = std::move(saved);
}

void ht_FreeHalftoneState(HalftoneState* state) {
    if (halftone.htCurrent == state) halftone.htCurrent = nullptr;
    pageStates.erase(state);
}

size_t ht_PageStateCount() { return pageStates.size(); }

void ht_FreePageStates() {
    halftone.htCurrent = nullptr;
    pageStates.clear();
}

void ht_ResetAtPage() {
    colorState = {};
    halftone = {};
}

void ht_Init() {
    ht_ResetAtPage();
    colorimetry = {};
}

}  // namespace vesk
