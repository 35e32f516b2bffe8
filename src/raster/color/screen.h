// Threshold matrices: one per plane C, M, Y, K.
#pragma once

#include <array>
#include <cstdint>
#include <numeric>

#include "base/owners.h"

namespace vesk {

constexpr int kPlaneCount = 4;

// A pixel of level v gets ink where the threshold is at most v.
struct PlaneScreen {
    int32_t width, height;
    int16_t originX, originY;  // of a built-in matrix; a downloaded one has its origin built in
    const uint8_t* thresholds;
    bool operator==(const PlaneScreen&) const = default;
};

using ScreenSet = std::array<PlaneScreen, kPlaneCount>;

// The outcome of one SetHalftoneMethod. Its matrices never change, so sources, states and tiles share it instead of
// copying it. A null Shared<MatrixSet> stands for the built-in matrices at origin 0, with which every page starts.
struct MatrixSet {
    bool device = true;
    ScreenSet screens{};
    Block<uint8_t> downloaded;  // one matrix serves all four planes
};

const MatrixSet& ht_MatrixSet(const Shared<MatrixSet>& set);
// Sets with the same matrices at the same origins are interchangeable, and hash alike.
bool ht_SameScreens(const Shared<MatrixSet>& a, const Shared<MatrixSet>& b);
uint64_t ht_HashScreens(const Shared<MatrixSet>& set);

constexpr int64_t ht_Lcm(int64_t a, int64_t b) { return std::lcm(a, b); }

}  // namespace vesk
