#include "platform/path.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace vesk {
namespace {

const char* setting(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

const char kPathSeparator = '/';
const char kLibrarySuffix[] = ".so";

FilePath sys_SystemDirectory() {
    if (const char* folder = setting("VESK_SYSTEM_DIR")) return sys_FormatPath("%s", folder);
    FilePath path = sys_ModuleFileName();
    char* separator = std::strrchr(path.text, '/');
    if (!separator) return {"."};
    *separator = '\0';
    return path;
}

FilePath sys_ModuleFileName() {
    Dl_info module{};
    return dladdr(kLibrarySuffix, &module) ? sys_FormatPath("%s", module.dli_fname) : FilePath{};
}

FilePath sys_DumpDirectory() {
    const char* folder = setting("TMPDIR");
    return sys_FormatPath("%s", folder ? folder : "/tmp");
}

}  // namespace vesk
