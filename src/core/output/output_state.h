// What the job's thread and the keep-alive thread share.
#pragma once

#include <atomic>

#include "platform/thread.h"

namespace vesk {

// Above this the user turns the paper by hand.
constexpr int kLastAutomaticDuplexMode = 2;

enum class PageStatus {
    quiet = -1,  // the keep-alive command must not be sent
    idle = 0,
};

struct OutputState {
    // Guards pageStatus and the collation, and keeps printer writes apart. Never held across a call into the output
    // library. The render entry initialises and deletes it.
    CriticalSection jobLock{};
    PageStatus pageStatus = PageStatus::quiet;
    // The command tail, which ends the printer's job, has gone out, and the keep-alive command must not follow it.
    std::atomic<bool> tailSent = false;
    // Set by an output failure: nothing more is sent, but the stream is still read to its end.
    std::atomic<bool> jobCancelled = false;
    // The warning box is shown at most once a job, whichever thread or failure comes to it first.
    std::atomic<bool> warningShown = false;
};

inline OutputState outputState;

inline void job_SetPageStatus(PageStatus status) {
    const LockGuard guard(outputState.jobLock);
    outputState.pageStatus = status;
}

}  // namespace vesk
