// The duplex helper and its pipe exist only on Windows.
#include "platform/pipe.h"

namespace vesk {

PipeAttempt sys_OpenPipe(const char* /*name*/) { return {}; }

bool sys_WaitForPipe(const char* /*name*/, int /*milliseconds*/) { return false; }

bool sys_SetPipeMessageMode(const File& /*pipe*/) { return false; }

}  // namespace vesk
