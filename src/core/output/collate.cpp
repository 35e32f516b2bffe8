#include "core/output/collate.h"

#include "base/job_record.h"
#include "base/owners.h"
#include "base/session.h"
#include "base/trace.h"
#include "core/build.h"
#include "core/output/low_disk.h"
#include "core/output/output_state.h"
#include "platform/file.h"

namespace vesk {
namespace {

constexpr size_t kResendPieceBytes = 4096;

struct Collation {
    File copyRecording;
    uint64_t checkpointOffset = 0;  // what lies before it has had all its copies
    Array<uint8_t> commandTail;
};

Collation collation;

// Sends one copy of what was recorded between the two offsets. A read that delivers nothing ends the copy there, and
// the next one is tried; only a refused piece, or a file that cannot be positioned, cancels the output.
bool sendRecorded(uint64_t from, uint64_t to) {
    if (!sys_SeekFile(collation.copyRecording, from)) return job_CancelOutput("Read File Error");
    uint8_t buffer[kResendPieceBytes];
    for (uint64_t offset = from; offset < to;) {
        const size_t count =
            sys_ReadFile(collation.copyRecording, {buffer, std::min<uint64_t>(sizeof buffer, to - offset)});
        if (count == 0) {
            dbg_Trace("Read File Error");
            break;
        }
        if (!out_WriteToPrinter({buffer, count})) return job_CancelOutput("Write to printer Error");
        offset += count;
    }
    return true;
}

}  // namespace

bool job_IsCollated() { return printJobInfo.dmCollate == 1 && printJobInfo.dmCopies > 1; }

bool job_IsCollateCheckpoint() {
    const PrintJobInfo& job = printJobInfo;
    return job.dmCollate != 0 && job.dmCopies > 1 && job.driverData.duplexMode > kLastAutomaticDuplexMode &&
           (job.driverData.pageTotal - 1) / job.dmCopies == session.pagesFinished;
}

bool job_StartRecording() {
    dbg_Trace("RQ4 Printer Command Header and Tail !");
    if (!collation.copyRecording) collation.copyRecording = sys_CreateScratchFile("Vesk");
    return collation.copyRecording || job_CancelOutput("Create File Error");
}

bool job_RecordData(std::span<const uint8_t> block) {
    return !collation.copyRecording || sys_WriteFile(collation.copyRecording, block) ||
           job_CancelOutput("Write File Error");
}

bool job_HoldCommandTail(std::span<const uint8_t> block) {
    dbg_Trace("RQ4 Printer Command Header and Tail !");
    const auto hold = [](uint8_t byte) { return collation.commandTail.push(byte); };
    return std::ranges::all_of(block, hold) || job_CancelOutput("No room for the command tail");
}

void job_SendFurtherCopies() {
    if (outputState.jobCancelled || !job_IsCollated() || !collation.copyRecording) return;
    job_SetPageStatus(PageStatus::quiet);
    const uint64_t to = sys_FileSize(collation.copyRecording);
    const uint64_t from = std::exchange(collation.checkpointOffset, to);
    bool sending = true;
    for (int copy = 1; copy < printJobInfo.dmCopies && from < to && sending; ++copy) sending = sendRecorded(from, to);
    // Recording goes on after what has been sent, wherever the last copy stopped reading.
    if (sending && !sys_SeekFile(collation.copyRecording, to)) job_CancelOutput("Read File Error");
    job_SetPageStatus(PageStatus::idle);
}

void job_SendCommandTail() {
    const LockGuard guard(outputState.jobLock);
    const Array<uint8_t> tail = std::exchange(collation.commandTail, {});
    if (tail.empty() || outputState.jobCancelled) return;
    outputState.tailSent = true;
    if (!out_WriteToPrinter(tail.span())) job_CancelOutput("Write to printer Error");
}

void job_EndCollation() {
    const LockGuard guard(outputState.jobLock);
    // Closing the recording is the end of it.
    collation = {};
}

}  // namespace vesk
