// The screen-index plane: which threshold matrices the object that painted a pixel uses.
#pragma once

#include <array>
#include <cstdint>

#include "base/owners.h"
#include "raster/color/screen.h"

namespace vesk {

// Lives for one band, and only for a band with downloaded matrices.
struct ScreenIndex {
    Block<uint8_t> BandScreenIndexPlane;
    std::array<const ScreenSet*, 256> ScreenSetTable{};  // entry 0 stays empty
    size_t count = 1;

    bool enabled() const { return bool(BandScreenIndexPlane); }
};

inline ScreenIndex screenIndex;

bool band_EnableScreenIndex();  // false when memory ran out
void band_DisableScreenIndex();

// The index of the player's current screen set, which is entered when new; 0 for none, or for a new one when the
// table is full.
uint8_t band_CurrentScreenIndex();

}  // namespace vesk
