/*
 * The library pointer is the HMODULE itself, cast both ways, so a null from LoadLibraryA or
 * GetProcAddress passes through as the failure result.
 */
#include "platform/library.h"

#include <windows.h>

namespace vesk {

SystemLibrary* sys_LoadLibrary(const FilePath& path) {
    return reinterpret_cast<SystemLibrary*>(LoadLibraryA(path.text));
}

AnyFunction sys_FindFunction(SystemLibrary* library, const char* name) {
    return reinterpret_cast<AnyFunction>(GetProcAddress(reinterpret_cast<HMODULE>(library), name));
}

void sys_FreeLibrary(SystemLibrary* library) { FreeLibrary(reinterpret_cast<HMODULE>(library)); }

}  // namespace vesk
