#include "core/job.h"

#include "base/error.h"
#include "base/job_record.h"
#include "core/build.h"
#include "core/input/job_input.h"
#include "core/input/stream_hooks.h"
#include "core/input/user_streams.h"
#include "core/interpreter/token_loop.h"
#include "core/out_of_memory.h"
#include "core/output/collate.h"
#include "core/output/low_disk.h"
#include "core/output/output_library.h"
#include "core/output/output_state.h"
#include "core/page/page_head.h"
#include "core/page/page_record.h"
#include "core/page/plane_order.h"
#include "core/port/spooler_job.h"
#include "core/session_operators.h"
#include "diag/dump_state.h"
#include "raster/lifecycle.h"
#include "render/band_buffers.h"
#include "text/lifecycle.h"
#include "vector/lifecycle.h"
#include "vector/list/display_list.h"

namespace vesk {
namespace {

JobOutcome lastOutcome;

int64_t firstArenaBlockCharge() { return kBuildTraits.chargesFirstArenaBlock ? 520 : 0; }

// False when memory has run out.
bool job_PrepareRun() {
    printJobInfo.driverData.pageOption = printJobInfo.pageOptionByte;
    printJobInfo.driverData.pageJobByte = printJobInfo.pageJobBlock[0];
    job_SetPageStatus(PageStatus::quiet);
    out_InitStripRing();
    page_ResetGeometry();
    return mem_Init({img_CacheCompressAll, img_CacheTotalBytes}) && job_AllocWorkBuffers();
}

void kernel_InitJob() {
    mem_Charge(firstArenaBlockCharge());
    band_DlClearOom();
    font_Init();
    stream_Init();
    ht_Init();
    band_DlInit();
    vector_InitPathState();
    vector_ResetRenderCaches();
    ge_InitWriter();
    state_ResetLineAttributes();
    img_ResetWorkBuffers();
    out_BuildPlaneIndex();
    scan_ResetState();
    pat_ResetAll();
}

void kernel_ResetJobState() {
    error_Reset();
    kernel_InstallInputHooks();
    kernel_ClearAttributes();
    job_ResetSessionState();
    error_ClearWarnings();
}

// A manual-duplex job is collated in two halves, which meet at the checkpoint.
JobOutcome interpretStream() {
    LoopEnd end = kernel_RunTokenLoop(true);
    if (end == LoopEnd::checkpoint) {
        job_SendFurtherCopies();
        end = kernel_RunTokenLoop(false);
    }
    if (end == LoopEnd::fault) return JobOutcome::fault;
    return session.inSession ? JobOutcome::cutShort : JobOutcome::complete;
}

void finishOutput() {
    job_SendFurtherCopies();
    job_SendCommandTail();
    if (outputLibrary.ZEndJob) outputLibrary.ZEndJob();
    job_SetPageStatus(PageStatus::quiet);
    // A library that ends its output only in ZEndJob hands its tail over there.
    job_SendCommandTail();
    job_EndCollation();
}

void freeJobMemory() {
    kernel_ClearAttributes();
    stream_FreeAll();
    font_FreeAll();
    pat_EndSessionCleanup();
    vector_ResetRenderCaches();
    error_FreeTexts();
    out_FreeStripBuffers();
    job_FreeWorkBuffers();
    mem_FreePools();
}

void job_ReleaseJob() {
    mem_Charge(-firstArenaBlockCharge());
    out_UnloadOutputDll();
    outputState.jobCancelled = false;
    outputState.tailSent = false;
    outputState.warningShown = false;
    dbg_ResetPageDumpCount();
}

}  // namespace

void job_LoadResources() {
    job_LoadMessageTexts();
    out_LoadOutputDll();
}

int job_Run() {
    const bool prepared = job_PrepareRun();
    kernel_InitJob();
    kernel_ResetJobState();
    if (!prepared || memoryState.memFailed) job_AbortOutOfMemory();

    lastOutcome = interpretStream();
    if (lastOutcome == JobOutcome::fault) {
        job_DeleteSpoolerJob();
        stream_StopExecution();
    }
    job_CloseSession();
    finishOutput();

    freeJobMemory();
    job_ReleaseJob();
    return 1;
}

JobOutcome job_LastOutcome() { return lastOutcome; }

}  // namespace vesk
