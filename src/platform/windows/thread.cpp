#include "platform/thread.h"

#include <windows.h>

namespace vesk {
namespace {

static_assert(sizeof(CRITICAL_SECTION) == sizeof(CriticalSection));

CRITICAL_SECTION* sectionOf(CriticalSection& lock) { return reinterpret_cast<CRITICAL_SECTION*>(&lock); }

DWORD WINAPI runThread(void* entry) { return DWORD(reinterpret_cast<int (*)()>(entry)()); }

}  // namespace

void sys_InitLock(CriticalSection& lock) { InitializeCriticalSection(sectionOf(lock)); }

void sys_DeleteLock(CriticalSection& lock) { DeleteCriticalSection(sectionOf(lock)); }

void sys_EnterLock(CriticalSection& lock) { EnterCriticalSection(sectionOf(lock)); }

void sys_LeaveLock(CriticalSection& lock) { LeaveCriticalSection(sectionOf(lock)); }

SystemThread* sys_StartThread(int (*entry)()) {
    return static_cast<SystemThread*>(CreateThread(nullptr, 0, runThread, reinterpret_cast<void*>(entry), 0, nullptr));
}

void sys_JoinThread(SystemThread* thread) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

}  // namespace vesk
