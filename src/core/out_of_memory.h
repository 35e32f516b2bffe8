// The abort of a job that has run out of memory.
#pragma once

namespace vesk {

// Frees the page, the fonts and the caches, ends the session, prints the error page and skips the input past the next
// Universal Exit Language sequence. It runs between operators, never under one.
void job_AbortOutOfMemory();

}  // namespace vesk
