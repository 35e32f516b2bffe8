#include "callback/keep_alive.h"

#include "core/output/output_state.h"
#include "core/output/printer_data.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "vesk/output_library.h"

namespace vesk {
namespace {

constexpr uint8_t keepAliveCommand[] = {0x1B, 0x44, 0x4D, 0x04, 0, 0, 0, 0};
constexpr int kSecondsBetweenCommands = 20;

struct KeepAlive {
    SystemEvent* keepAliveStop = nullptr;
    SystemThread* thread = nullptr;
};

KeepAlive keepAlive;

int job_KeepAliveThread() {
    int seconds = 0;
    while (!sys_WaitForEvent(keepAlive.keepAliveStop, 1000)) {
        const LockGuard guard(outputState.jobLock);
        // Only the seconds in which the command may go count, so that it never goes out within 20 seconds of the
        // session's start, however long the job took to reach it.
        if (outputState.pageStatus == PageStatus::quiet || outputState.tailSent ||
            ++seconds < kSecondsBetweenCommands) {
            continue;
        }
        out_WritePrinterData(keepAliveCommand, sizeof keepAliveCommand, VESK_KEEP_ALIVE);
        sys_DebugOutput("thread dummy");
        seconds = 0;
    }
    return 0;
}

}  // namespace

void job_StartKeepAlive() {
    job_SetPageStatus(PageStatus::quiet);
    keepAlive.keepAliveStop = sys_CreateEvent();
    if (keepAlive.keepAliveStop) keepAlive.thread = sys_StartThread(job_KeepAliveThread);
}

void job_StopKeepAlive() {
    if (!keepAlive.keepAliveStop) return;
    sys_SetEvent(keepAlive.keepAliveStop);
    if (keepAlive.thread) sys_JoinThread(keepAlive.thread);
    sys_CloseEvent(keepAlive.keepAliveStop);
    keepAlive = {};
}

}  // namespace vesk
