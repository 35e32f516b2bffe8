// The accurate integer DCT and its inverse, in the factorisation of Loeffler, Ligtenberg and Moschytz.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "diag/jpeg/format.h"

namespace vesk {

using DctBlock = std::array<int32_t, kDctSize>;  // row by row

// Most coefficients of a coded block are zero, and the inverse transform spends no time on those.
struct SparseBlock {
    DctBlock coefficients{};
    uint64_t acPlaces = 0;  // bit n is set when coefficient n > 0 may differ from zero
};

// Turns samples that are centred on zero into their coefficients.
void jpeg_ForwardDct(DctBlock& block);
// Writes 8 rows of 8 samples and leaves the block all zero. Coefficients that no image has wrap around harmlessly.
void jpeg_InverseDct(SparseBlock& block, uint8_t* samples, size_t stride);

}  // namespace vesk
