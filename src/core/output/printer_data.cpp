#include "core/output/printer_data.h"

#include "base/trace.h"
#include "core/build.h"
#include "core/output/collate.h"
#include "core/output/low_disk.h"
#include "core/output/output_state.h"
#include "vesk/output_library.h"

namespace vesk {
namespace {

bool forward(std::span<const uint8_t> block, uint8_t kind) {
    if (block.empty() || out_WriteToPrinter(block)) return true;
    // A refused keep-alive command leaves no hole in what the printer gets; any other refused block does.
    if (kind != VESK_KEEP_ALIVE) return job_CancelOutput("Write to printer Error");
    dbg_Trace("Write Printer Error!");
    return !job_CheckLowDisk();
}

}  // namespace

int out_WritePrinterData(const void* data, uint32_t length, uint8_t kind) {
    const LockGuard guard(outputState.jobLock);
    // Whatever the library sends after a refusal would follow a hole in the printer data.
    if (outputState.jobCancelled) return 0;
    const std::span block(static_cast<const uint8_t*>(data), data ? length : 0);
    if (!job_IsCollated()) {
        if (kind == VESK_TAIL && !block.empty()) outputState.tailSent = true;
        return forward(block, kind);
    }
    switch (kind) {
        case VESK_HEADER: return forward(block, kind) && job_StartRecording();
        case VESK_TAIL: return job_HoldCommandTail(block);
        default: return forward(block, kind) && job_RecordData(block);
    }
}

}  // namespace vesk
