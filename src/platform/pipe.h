// The client end of a named message pipe.
#pragma once

#include "platform/file.h"

namespace vesk {

// Without a pipe, `busy` tells whether one exists that serves another client.
struct PipeAttempt {
    File pipe;
    bool busy = false;
};

PipeAttempt sys_OpenPipe(const char* name);
bool sys_WaitForPipe(const char* name, int milliseconds);
bool sys_SetPipeMessageMode(const File& pipe);

}  // namespace vesk
