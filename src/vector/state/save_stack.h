// The save stack of PushGS and PopGS.
#pragma once

#include <span>

#include "vector/path/path.h"
#include "vector/state/graphics_state.h"

namespace vesk {

// The number of saved levels, 0 to 30.
int gs_Level();
std::span<GraphicsState> gs_SavedStates();
// Forgets the saved levels without restoring any.
void gs_ResetLevel();
// Lets go of the points that the path's chunk holds beyond what the path and the other paths of the state and the
// saved levels read, where those are all that hold it: points of levels that are gone.
void gs_TrimPath(Path& path);
// Lends the clip region just built to the saved levels that hold the same clip and no region, so that a level which
// replaces the clip does not take the region with it.
void gs_ShareClipRegion();

}  // namespace vesk
