#include "platform/path.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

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

// The loader keeps the module's path as the host gave it, which may be relative to the folder that the host was in
// then. The host may have moved on by the time a job runs, so the path is made whole while the module loads; where
// that fails it stays empty, and the module loads no library beside itself.
static const FilePath moduleFile = [] {
    Dl_info module{};
    if (!dladdr(kLibrarySuffix, &module) || !module.dli_fname) return FilePath{};
    if (module.dli_fname[0] == '/') return sys_FormatPath("%s", module.dli_fname);
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) ? sys_FormatPath("%s/%s", folder, module.dli_fname) : FilePath{};
}();

FilePath sys_SystemDirectory() {
    if (const char* folder = setting("VESK_SYSTEM_DIR")) return sys_FormatPath("%s", folder);
    FilePath path = sys_ModuleFileName();
    char* separator = std::strrchr(path.text, '/');
    if (!separator) return {};
    separator[separator == path.text] = '\0';  // the root keeps its slash
    return path;
}

FilePath sys_ModuleFileName() { return moduleFile; }

FilePath sys_DumpDirectory() {
    const char* folder = setting("TMPDIR");
    return sys_FormatPath("%s", folder ? folder : "/tmp");
}

}  // namespace vesk
