// Threads and reentrant locks.
#pragma once

#include "vesk/managers.h"

namespace vesk {

void sys_InitLock(CriticalSection& lock);
void sys_DeleteLock(CriticalSection& lock);
void sys_EnterLock(CriticalSection& lock);
void sys_LeaveLock(CriticalSection& lock);

class LockGuard {
public:
    explicit LockGuard(CriticalSection& lock) : lock_(lock) { sys_EnterLock(lock_); }
    LockGuard(const LockGuard&) = delete;
    ~LockGuard() { sys_LeaveLock(lock_); }

private:
    CriticalSection& lock_;
};

struct SystemThread;

// Null on failure.
SystemThread* sys_StartThread(int (*entry)());
// Waits without a time limit, and releases the thread.
void sys_JoinThread(SystemThread* thread);

}  // namespace vesk
