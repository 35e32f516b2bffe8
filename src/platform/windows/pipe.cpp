#include "platform/pipe.h"

#include <windows.h>

namespace vesk {

PipeAttempt sys_OpenPipe(const char* name) {
    const HANDLE handle = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {.busy = GetLastError() == ERROR_PIPE_BUSY};
    return {File(static_cast<SystemFile*>(handle))};
}

bool sys_WaitForPipe(const char* name, int milliseconds) { return WaitNamedPipeA(name, DWORD(milliseconds)); }

bool sys_SetPipeMessageMode(const File& pipe) {
    DWORD mode = PIPE_READMODE_MESSAGE;
    return SetNamedPipeHandleState(pipe.get(), &mode, nullptr, nullptr);
}

}  // namespace vesk
