#include "platform/path.h"

#include "platform/windows/module.h"

namespace vesk {

const char kPathSeparator = '\\';
const char kLibrarySuffix[] = ".DLL";

Path sys_SystemDirectory() {
    Path path;
    return GetSystemDirectoryA(path.text, sizeof path.text) < sizeof path.text ? path : Path{};
}

Path sys_ModuleFileName() {
    Path path;
    return GetModuleFileNameA(sys_ModuleInstance(), path.text, sizeof path.text) < sizeof path.text ? path : Path{};
}

Path sys_DumpDirectory() { return {"c:\\temp"}; }

}  // namespace vesk
