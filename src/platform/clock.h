// Waiting: for a time, or for an event that stays set once it has been set.
#pragma once

namespace vesk {

struct SystemEvent;

// Null on failure.
SystemEvent* sys_CreateEvent();
void sys_CloseEvent(SystemEvent* event);
void sys_SetEvent(SystemEvent* event);
// False when the time ran out first.
bool sys_WaitForEvent(SystemEvent* event, int milliseconds);

void sys_Sleep(int milliseconds);

}  // namespace vesk
