// What the job, session and page code call in the vector subsystem.
#pragma once

namespace vesk {

// Job start.
void vector_InitPathState();
void ge_InitWriter();
void scan_ResetState();
// Job start and job end: forgets the derived pen and frees every pen stamp.
void vector_ResetRenderCaches();

// BeginPage, once the page geometry stands.
void state_SetPageDefaultTransform();
void state_ResetCharAttributes();
void rop_ResetAtPage();
bool clip_ResetToPage();  // false when memory ran out

// The end or the discard of a page, in this order.
void vector_ClearStampsInUse();
void gs_PopAllAtPage();
void vector_ResetPathState();
void ge_ResetPageWriter();
void state_ResetLineAttributes();  // also at job start

// EndSession.
void gs_PopAllAtSessionEnd();
void scan_ResetAtSessionEnd();

}  // namespace vesk
