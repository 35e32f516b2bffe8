// The job's entry in the spooler's queue.
#pragma once

#include "platform/spooler.h"

namespace vesk {

Printer job_OpenPrinterAll(const char* name);
// A failure is not reported.
void job_DeleteSpoolerJob();

}  // namespace vesk
