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

}  // namespace vesk
