// What a band's items do in the walks of the plane output modes.
#pragma once

#include "core/page/band_items.h"

namespace vesk {

// Where the items of a walk write. An item whose place has not been named does nothing.
struct PlaneWalkSetUp {
    uint32_t* bandBuffer = nullptr;
    uint64_t* planeWord = nullptr;
};

inline PlaneWalkSetUp planeWalkSetUp;

// Under planePassA, through the first engine.
void band_WalkPlaneItems(const BandItemBlock* first);
// Under planePassB, through the player that each item names. False when that has given up.
bool band_WalkItemsB(const BandItemBlock* first);

}  // namespace vesk
