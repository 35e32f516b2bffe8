// The module's own side of the job-information list; the host's side is in vesk/managers.h.
#pragma once

#include "vesk/managers.h"

namespace vesk {

// Also true while the host has set up no list.
bool job_ListEmpty();
// Moves the oldest record, if any, over `destination`, which keeps its pageTotal. Returns 0, or -1 without a list.
int job_TakeJobInfo(PrintJobInfo& destination);
void job_FreeJobList();

}  // namespace vesk
