// What the walk over a page's bands, plane by plane, keeps for the job.
#pragma once

#include <array>

#include "base/owners.h"

namespace vesk {

constexpr std::array<int, 4> kPlaneOrder = {3, 2, 1, 0};

struct PlaneWalk {
    std::array<int, 4> planeIndex{};  // the position of each plane in kPlaneOrder
    std::array<Block<uint8_t>, 5> stripBuffers;
};

inline PlaneWalk planeWalk;

inline void out_BuildPlaneIndex() {
    for (int position = 0; const int plane : kPlaneOrder) planeWalk.planeIndex[plane] = position++;
}

inline void out_FreeStripBuffers() { planeWalk.stripBuffers = {}; }

}  // namespace vesk
