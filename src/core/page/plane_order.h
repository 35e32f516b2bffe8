// What the walk over a page's bands, plane by plane, keeps for the job.
#pragma once

#include <array>

#include "base/owners.h"

namespace vesk {

constexpr std::array<int, 4> planeOrderTable = {3, 2, 1, 0};

struct PlaneWalk {
    std::array<int, 4> planeIndex{};              // the position of each plane in planeOrderTable
    std::array<Block<uint32_t>, 5> stripBuffers;  // one for each plane, and a spare
};

inline PlaneWalk planeWalk;

inline void out_BuildPlaneIndex() {
    for (int position = 0; const int plane : planeOrderTable) planeWalk.planeIndex[plane] = position++;
}

inline void out_FreeStripBuffers() { planeWalk.stripBuffers = {}; }

}  // namespace vesk
