// Libraries that are loaded at run time.
#pragma once

#include "platform/path.h"

namespace vesk {

struct SystemLibrary;
using AnyFunction = void (*)();

// Both return null on failure.
SystemLibrary* sys_LoadLibrary(const FilePath& path);
AnyFunction sys_FindFunction(SystemLibrary* library, const char* name);
void sys_FreeLibrary(SystemLibrary* library);

template <class Function>
void sys_Bind(Function*& entry, SystemLibrary* library, const char* name) {
    entry = reinterpret_cast<Function*>(sys_FindFunction(library, name));
}

}  // namespace vesk
