#include "core/output/output_calls.h"

#include "base/job_record.h"
#include "base/trace.h"
#include "core/output/low_disk.h"
#include "core/output/output_library.h"
#include "core/output/output_state.h"
#include "core/output/printer_data.h"
#include "core/port/port_status.h"
#include "core/port/spooler_job.h"

namespace vesk {
namespace {

template <class Entry, class... Arguments>
bool succeeds(Entry* entry, Arguments... arguments) {
    return !entry || entry(arguments...) == 1;
}

}  // namespace

bool out_StartJob() {
    dbg_Trace("Call pZStartJob!");
    if (succeeds(outputLibrary.ZStartJob)) return true;
    dbg_Trace("call pZStartJob False");
    if (!job_IsSystemDriveFull()) {
        job_DeleteSpoolerJob();
    } else if (job_WarnOfFullDrive()) {
        return false;
    }
    dbg_Trace("pZStartJob Error!");
    return true;
}

bool out_StartDoc() {
    dbg_Trace("Call pZStartDoc!");
    if (!outputLibrary.ZStartDoc) return true;
    port_UpdateStatus();
    if (succeeds(outputLibrary.ZStartDoc, out_WritePrinterData, &printJobInfo.driverData)) return true;
    dbg_Trace("pZStartDoc Error!");
    job_CheckLowDisk();
    return false;
}

bool out_StartPage(int width, int height) {
    dbg_Trace("Call StartPage!");
    PrintJobInfo& job = printJobInfo;
    const auto copies = uint16_t(job.dmCollate == 1 ? 1 : job.dmCopies);
    if (outputState.jobCancelled ||
        succeeds(outputLibrary.ZStartPage, uint32_t(width), uint16_t(height), uint8_t(job.PaperSizeID),
                 uint8_t(job.pageTypeCode), job.jobOptionByte, job.pageOptionByte, job.pageJobBlock, copies,
                 uint16_t(job.pageOptions[0]), uint16_t(job.pageOptions[1]))) {
        dbg_Trace("printJobInfo.PaperSizeID = %d", job.PaperSizeID);
        dbg_Trace("Not Banner Printing!");
        return true;
    }
    dbg_Trace("%d,%d,%d,%d,%d,%d,%d,%d,%d", width, height, job.PaperSizeID, job.pageTypeCode, job.jobOptionByte,
              job.pageOptionByte, copies, job.pageOptions[0], job.pageOptions[1]);
    return job_CancelOutput("pZStartPage Error!");
}

bool out_SendStrip(uint8_t* rgb, int firstLine, int lineCount, uint8_t* tags) {
    dbg_Trace("Begin ZOutputStrip !");
    return outputState.jobCancelled ||
           succeeds(outputLibrary.ZOutputStrip, rgb, uint16_t(firstLine), lineCount, tags) ||
           job_CancelOutput("ZOutputStrip error!");
}

bool out_EndPage() {
    job_SetPageStatus(PageStatus::quiet);
    if (!outputState.jobCancelled && !succeeds(outputLibrary.ZEndPage)) {
        return job_CancelOutput("call pZEndPage false!");
    }
    job_SetPageStatus(PageStatus::idle);
    return true;
}

bool out_EndDoc() {
    if (succeeds(outputLibrary.ZEndDoc)) {
        dbg_Trace("Call zEndDoc OK!");
        return true;
    }
    // A job whose output was cancelled, before or during the call, has had its warning: its session ends quietly.
    if (outputState.jobCancelled) {
        dbg_Trace("pZEndDoc Error!");
        return true;
    }
    return job_CancelOutput("pZEndDoc Error!");
}

}  // namespace vesk
