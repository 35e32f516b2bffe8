// The save stack of PushGS and PopGS.
#pragma once

#include <span>

#include "vector/state/graphics_state.h"

namespace vesk {

// The number of saved levels, 0 to 30.
int gs_Level();
std::span<GraphicsState> gs_SavedStates();
// Forgets the saved levels without restoring any.
void gs_ResetLevel();
// Lends the clip region just built to the saved levels that hold the same clip and no region, so that a level which
// replaces the clip does not take the region with it.
void gs_ShareClipRegion();

}  // namespace vesk
