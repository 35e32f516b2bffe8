#include "platform/library.h"

#include <dlfcn.h>

namespace vesk {

SystemLibrary* sys_LoadLibrary(const FilePath& path) {
    // An empty name would open the host program itself.
    return path.text[0] ? static_cast<SystemLibrary*>(dlopen(path.text, RTLD_NOW | RTLD_LOCAL)) : nullptr;
}

AnyFunction sys_FindFunction(SystemLibrary* library, const char* name) {
    return reinterpret_cast<AnyFunction>(dlsym(library, name));
}

void sys_FreeLibrary(SystemLibrary* library) { dlclose(library); }

}  // namespace vesk
