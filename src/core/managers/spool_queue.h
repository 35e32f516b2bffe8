// The module's own side of the spool queue; the host's side is in vesk/managers.h.
#pragma once

#include "vesk/managers.h"

namespace vesk {

// Moves the oldest block into destination.data, which must have room, and returns its size; 0 when there is none.
int32_t QuitQueue(const SpoolData& destination);
void queue_FreeAll();

}  // namespace vesk
