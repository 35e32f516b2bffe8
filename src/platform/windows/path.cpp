#include "platform/path.h"

#include "platform/windows/module.h"

namespace vesk {

const char kPathSeparator = '\\';
const char kLibrarySuffix[] = ".DLL";

FilePath sys_SystemDirectory() {
    FilePath path;
    return GetSystemDirectoryA(path.text, sizeof path.text) < sizeof path.text ? path : FilePath{};
}

FilePath sys_ModuleFileName() {
    FilePath path;
    return GetModuleFileNameA(sys_ModuleInstance(), path.text, sizeof path.text) < sizeof path.text ? path : FilePath{};
}

FilePath sys_DumpDirectory() { return {"c:\\temp"}; }

}  // namespace vesk
