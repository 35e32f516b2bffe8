// A downloaded threshold matrix on its way from the stream's axes to those of the device.
#pragma once

#include "base/geometry.h"
#include "base/owners.h"

namespace vesk {

struct DitherMatrix {
    int width, height;
    Block<uint8_t> thresholds;  // rows without padding
};

// Both return false, and leave the matrix as it was, when memory has run out.
bool ht_RotateMatrix(DitherMatrix& matrix, int clockwiseQuarterTurns);
// Moves the first entry to the origin, which lies inside the matrix; the others follow and wrap around.
bool ht_ShiftBlock(DitherMatrix& matrix, PixelPoint origin);

}  // namespace vesk
