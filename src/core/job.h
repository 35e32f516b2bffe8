// The job driver, which both builds share.
#pragma once

namespace vesk {

// What both render entries do first: loads the message texts and the output library.
void job_LoadResources();

// Runs one job to its end and frees all it took, the output library included. The render entry has opened the input,
// filled printJobInfo and initialised the job lock. Returns 1.
int job_Run();

// How the last job ended, for a host that links the module in; the error record has the details.
enum class JobOutcome { complete, cutShort, fault };
JobOutcome job_LastOutcome();

}  // namespace vesk
