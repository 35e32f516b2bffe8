// The colour and halftone part of the graphics state. PushGS and PopGS save and restore it by plain copies.
#pragma once

#include <array>
#include <cstdint>

#include "base/owners.h"
#include "raster/color/palette.h"
#include "raster/color/screen.h"
#include "raster/pattern/pattern_ref.h"

namespace vesk {

enum class ColorSpace : uint8_t { grey = 1, rgb, invertedRgb, percent, calibrated, standardRgb, palette };
enum class SourceKind : uint8_t { grey = 1, rgb, null, pattern };

struct PaintSource {
    SourceKind kind = SourceKind::rgb;
    std::array<uint8_t, 3> colour{};  // R, G, B; a grey is in the first
    bool setInColour = false;         // the colour space was not grey then
    Shared<PatternRef> pattern;
    Shared<MatrixSet> matrixSet;  // the one that was current when the source was set
};

struct ColorState {
    PaintSource pen;
    PaintSource brush;
    ColorSpace colorSpace = ColorSpace::rgb;
    ColorSpace baseSpace = ColorSpace::rgb;  // of the palette's entries
    bool colorSpaceExplicit = true;          // it came from ColorSpace, not from ColorimetricColorSpace
    Shared<PaletteChunk> palette;
    bool paletteComplete = false;  // PaletteData was not cut
    Shared<MatrixSet> matrixSet;
    uint32_t htOptionA = 2;
    uint32_t htOptionB = 2;
    bool htOptionFlag = true;  // the options follow the kind of object

    // The space that colours are in, whether or not they come through a palette.
    ColorSpace effectiveSpace() const { return colorSpace == ColorSpace::palette ? baseSpace : colorSpace; }
};

inline ColorState colorState;

}  // namespace vesk
