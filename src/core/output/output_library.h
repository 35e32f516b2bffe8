// The binding of the output library, which is loaded for one job.
#pragma once

#include "platform/library.h"
#include "vesk/output_library.h"

namespace vesk {

// An entry that is not bound is null, and its call is skipped.
struct OutputLibrary {
    SystemLibrary* handle = nullptr;
    decltype(&::ZStartJob) ZStartJob = nullptr;
    decltype(&::ZStartDoc) ZStartDoc = nullptr;
    decltype(&::ZStartPage) ZStartPage = nullptr;
    decltype(&::ZOutputStrip) ZOutputStrip = nullptr;
    decltype(&::ZEndPage) ZEndPage = nullptr;
    decltype(&::ZEndDoc) ZEndDoc = nullptr;
    decltype(&::ZEndJob) ZEndJob = nullptr;
    AnyFunction ZAbortJob = nullptr;
    AnyFunction ZGetLastError = nullptr;
    AnyFunction ZFindPrinters = nullptr;
};

inline OutputLibrary outputLibrary;

// A job without the library still runs, and sends nothing.
bool out_LoadOutputDll();
void out_UnloadOutputDll();

}  // namespace vesk
