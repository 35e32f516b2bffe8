/*
 * An event is a flag under a mutex, with a condition variable to wake its waiters; nothing here
 * clears the flag again.
 */
#include "platform/clock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

namespace vesk {

struct SystemEvent {
    std::mutex mutex;
    std::condition_variable changed;
    bool isSet = false;
};

SystemEvent* sys_CreateEvent() { return new (std::nothrow) SystemEvent; }

void sys_CloseEvent(SystemEvent* event) { delete event; }

void sys_SetEvent(SystemEvent* event) {
    const std::lock_guard guard(event->mutex);
    event->isSet = true;
    event->changed.notify_all();
}

bool sys_WaitForEvent(SystemEvent* event, int milliseconds) {
    std::unique_lock lock(event->mutex);
    // The flag is tested before sleeping and after each wake, so an earlier set returns at once
    // and a spurious wake does not count.
    return event->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [event] { return event->isSet; });
}

void sys_Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace vesk
