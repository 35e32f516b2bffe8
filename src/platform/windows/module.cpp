#include "platform/windows/module.h"

namespace vesk {
namespace {

HINSTANCE moduleInstance;

BOOL job_DllAttach(HINSTANCE instance, DWORD reason) {
    if (reason == DLL_PROCESS_ATTACH) moduleInstance = instance;
    return TRUE;
}

}  // namespace

HINSTANCE sys_ModuleInstance() { return moduleInstance; }

}  // namespace vesk

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    return vesk::job_DllAttach(instance, reason);
}
