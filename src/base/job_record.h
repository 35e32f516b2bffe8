// The record of the running job.
#pragma once

#include <cstddef>

#include "vesk/job_info.h"

namespace vesk {

static_assert(sizeof(PrintJobInfo) == 2188);
static_assert(offsetof(PrintJobInfo, PaperSizeID) == 12);
static_assert(offsetof(PrintJobInfo, dmCopies) == 24);
static_assert(offsetof(PrintJobInfo, pageMargins) == 40);
static_assert(offsetof(PrintJobInfo, driverData) == 60);
static_assert(offsetof(PrintJobInfo, driverData.duplexMode) == 1092);
static_assert(offsetof(PrintJobInfo, driverData.pageJobByte) == 1108);
static_assert(offsetof(PrintJobInfo, pageJobBlock) == 1116);
static_assert(offsetof(PrintJobInfo, JobId) == 1664);
static_assert(offsetof(PrintJobInfo, statusPrinterName) == 1924);

// Aligned, because the output library is handed pointers into it.
alignas(8) inline PrintJobInfo printJobInfo;

}  // namespace vesk
