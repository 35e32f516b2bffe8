/*
 * Keeps each pthread mutex inside the caller's CriticalSection and passes a thread's handle out as
 * a pointer, so neither needs an allocation here.
 */
#include "platform/thread.h"

#include <pthread.h>

namespace vesk {
namespace {

// The mutex is built in place, so a larger one would overwrite whatever follows the lock.
static_assert(sizeof(pthread_mutex_t) <= sizeof(CriticalSection));

pthread_mutex_t* mutexOf(CriticalSection& lock) { return reinterpret_cast<pthread_mutex_t*>(&lock); }

void* runThread(void* entry) {
    // The entry's result is dropped; joining only waits for the end.
    reinterpret_cast<int (*)()>(entry)();
    return nullptr;
}

}  // namespace

void sys_InitLock(CriticalSection& lock) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // A thread that holds the lock may enter it again, and must leave as often as it entered.
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(mutexOf(lock), &attributes);
    pthread_mutexattr_destroy(&attributes);
}

void sys_DeleteLock(CriticalSection& lock) { pthread_mutex_destroy(mutexOf(lock)); }

void sys_EnterLock(CriticalSection& lock) { pthread_mutex_lock(mutexOf(lock)); }

void sys_LeaveLock(CriticalSection& lock) { pthread_mutex_unlock(mutexOf(lock)); }

SystemThread* sys_StartThread(int (*entry)()) {
    pthread_t thread;
    if (pthread_create(&thread, nullptr, runThread, reinterpret_cast<void*>(entry)) != 0) return nullptr;
    return reinterpret_cast<SystemThread*>(thread);
}

void sys_JoinThread(SystemThread* thread) { pthread_join(reinterpret_cast<pthread_t>(thread), nullptr); }

}  // namespace vesk
