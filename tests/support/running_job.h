// What the harness, its hosts and its stand-ins for the system share while a job runs.
#pragma once

#include "platform/library.h"
#include "support/run_job.h"

namespace vesk::test {

struct RunningJob {
    RunOptions options;
    JobResult result;
    int openHandles = 0;  // libraries and printers
};

inline RunningJob running;

// Calls the render entry of the build under test.
void postJob(const Job& job);
// The far end of the host's write callback, or of the spooler.
bool takePrinterData(const void* data, size_t length);
// An entry of the recording output library or of a status library.
AnyFunction findEntry(std::string_view name);

}  // namespace vesk::test
