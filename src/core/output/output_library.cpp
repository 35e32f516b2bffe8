#include "core/output/output_library.h"

#include "base/trace.h"

namespace vesk {

bool out_LoadOutputDll() {
    OutputLibrary& library = outputLibrary;
    if (library.handle) return true;
    const FilePath name = sys_FormatPath("spool/drivers/x64/3/qwtn3cfm%s", kLibrarySuffix);
    library.handle = sys_LoadLibrary(sys_JoinPath(sys_SystemDirectory(), name.text));
    if (!library.handle) {
        dbg_Trace("load fm dll failed");
        return false;
    }
    sys_Bind(library.ZStartJob, library.handle, "ZStartJob");
    sys_Bind(library.ZStartDoc, library.handle, "ZStartDoc");
    sys_Bind(library.ZStartPage, library.handle, "ZStartPage");
    sys_Bind(library.ZOutputStrip, library.handle, "ZOutputStrip");
    sys_Bind(library.ZAbortJob, library.handle, "ZAbortJob");
    sys_Bind(library.ZEndPage, library.handle, "ZEndPage");
    sys_Bind(library.ZEndDoc, library.handle, "ZEndDoc");
    sys_Bind(library.ZGetLastError, library.handle, "ZGetLastError");
    sys_Bind(library.ZFindPrinters, library.handle, "ZFindPrinters");
    sys_Bind(library.ZEndJob, library.handle, "ZEndJob");
    dbg_Trace("load fm dll succ");
    return true;
}

void out_UnloadOutputDll() {
    if (outputLibrary.handle) sys_FreeLibrary(outputLibrary.handle);
    outputLibrary = {};
}

}  // namespace vesk
