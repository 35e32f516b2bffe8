// The contone halftoner, which turns the inks of BandCmykBuffer into the bits of the band's planes.
#pragma once

#include <array>

#include "base/geometry.h"
#include "raster/color/screen.h"

namespace vesk {

// Only the first makes printed pages.
enum class OutputMode { colour, planeRegions, planes, halftone, wholeBandHalftone, planeWalk };

// Set by the band output. Boxes count the rows of the band.
struct HalftonerState {
    OutputMode outputMode = OutputMode::colour;
    bool planeOutputRequest = false;  // whole bands are to be halftoned
    bool tagEnable = false;
    int planeCount = kPlaneCount;                      // or 1 for black alone
    PixelBox bandContentBox{};                         // right and bottom exclusive
    std::array<uint32_t*, kPlaneCount> htPlaneBits{};  // by slot: K, Y, M, C
    PixelBox neutralBox{0, 0, -1, -1};
    uint32_t* htPlaneTarget = nullptr;
};

inline HalftonerState halftoner;

constexpr int ht_PlaneOfSlot(int slot) { return kPlaneCount - 1 - slot; }

// Replaces the plane bits of those pixels of bandContentBox that BandPaintedMask marks.
void ht_HalftoneBand(int band);
// Stores whole words in htPlaneTarget, without regard to the mask.
void ht_HalftonePlane(int band, int slot);

// Copies the painted pixels that are grey into BandGreyPlane.
void ht_ExtractNeutralGrey();
// Whether there is all that this needs.
bool ht_CheckNeutralBuffers();

}  // namespace vesk
