/*
 * Passes events and sleeping on to Win32, with the event's handle itself as the SystemEvent
 * pointer.
 */
#include "platform/clock.h"

#include <windows.h>

namespace vesk {

// TRUE asks for manual reset: a wait does not clear the event.
SystemEvent* sys_CreateEvent() { return static_cast<SystemEvent*>(CreateEventA(nullptr, TRUE, FALSE, nullptr)); }

void sys_CloseEvent(SystemEvent* event) { CloseHandle(event); }

void sys_SetEvent(SystemEvent* event) { SetEvent(event); }

bool sys_WaitForEvent(SystemEvent* event, int milliseconds) {
    return WaitForSingleObject(event, DWORD(milliseconds)) != WAIT_TIMEOUT;
}

void sys_Sleep(int milliseconds) { Sleep(DWORD(milliseconds)); }

}  // namespace vesk
