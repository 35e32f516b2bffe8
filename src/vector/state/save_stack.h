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
// A path of the live state or of a saved level shares its points with copies, which may append to them in place. Where
// the paths of the live state and of the saved levels are all that hold a chunk, it keeps only the points that they
// read: these let go of the rest after a copy has gone or let go.
void gs_TrimPath(const Path& path);
// Lets go of a path, which need not be one of the state.
void gs_DropPath(Path& path);
// Lends the clip region just built to the saved levels that hold the same clip and no region, so that a level which
// replaces the clip does not take the region with it.
void gs_ShareClipRegion();

}  // namespace vesk
