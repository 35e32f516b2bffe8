// The instance handle of this DLL.
#pragma once

#include <windows.h>

namespace vesk {

HINSTANCE sys_ModuleInstance();

}  // namespace vesk
