#include "core/port/spooler_job.h"

#include "core/job_info.h"

namespace vesk {

Printer job_OpenPrinterAll(const char* name) { return sys_OpenPrinter(name, PrinterAccess::all); }

void job_DeleteSpoolerJob() {
    const Printer printer = job_OpenPrinterAll(job_NameIn(printJobInfo.deviceName).data());
    if (printer) sys_DeleteJob(printer, printJobInfo.JobId);
}

}  // namespace vesk
