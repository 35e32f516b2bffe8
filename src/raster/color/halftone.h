// The page's halftone states: one record for each colour, matrix set and state word that something is painted with.
#pragma once

#include "base/rgb.h"
#include "raster/color/color_state.h"

namespace vesk {

enum class ObjectClass { text = 1, vector, image };

// The paint-state command of a display list points at one of these.
struct HalftoneState {
    std::array<uint8_t, 3> colour{};
    SourceKind kind = SourceKind::grey;  // grey or rgb
    ColorSpace colorSpace = ColorSpace::rgb;
    uint8_t optionA = 0, optionB = 0;
    uint32_t stateWord = 0;
    uint32_t hash = 0;
    Shared<MatrixSet> matrixSet;
    HalftoneState* pNext = nullptr;

    Rgb rgb() const { return kind == SourceKind::rgb ? loadRgb(colour.data()) : band_GreyRamp(colour[0]); }
};

using BandPaintState = HalftoneState;

struct HalftoneSelection {
    HalftoneState* htCurrent = nullptr;  // the state chosen last
    bool ditherOriginPending = false;    // an origin of the built-in matrices waits to become a phase word
    bool htUseBrushSet = false;          // images take the brush's matrix set instead of the current one
};

inline HalftoneSelection halftone;

// Both make htCurrent the matching state, which they create when the page has none; false when memory ran out.
bool ht_SelectHalftoneState(SourceKind kind, std::array<uint8_t, 3> colour, const Shared<MatrixSet>& matrixSet,
                            ObjectClass objectClass, uint32_t stateWord);
bool ge_CachePaintState(const HalftoneState& state, uint32_t stateWord);

// PopGS. Once a source with downloaded matrices has gone, images take the current set again.
void ht_RestoreColorState(ColorState&& saved);

bool ht_SameHalftoneState(const HalftoneState& a, const HalftoneState& b);
void ht_FreeHalftoneState(HalftoneState* state);
size_t ht_PageStateCount();

}  // namespace vesk
