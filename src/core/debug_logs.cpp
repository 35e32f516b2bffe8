#include "core/debug_logs.h"

#include <cinttypes>

#include "base/trace.h"
#include "platform/file.h"
#include "platform/machine.h"

namespace vesk {
namespace {

File rawLog;

File openAtEnd(const FilePath& path) {
    File file = sys_OpenFile(path);
    if (!file) return sys_CreateFile(path);
    return sys_SeekFile(file, sys_FileSize(file)) ? std::move(file) : File();
}

}  // namespace

bool dbg_LogInput(std::span<const uint8_t> bytes) {
    const File log = openAtEnd(sys_JoinPath(sys_DumpDirectory(), "log.prn"));
    return log && sys_WriteFile(log, bytes);
}

bool dbg_OpenRawLog() {
    rawLog = openAtEnd(sys_FormatPath("%sbrovnraw.log", sys_SystemDriveRoot().text));
    return rawLog != nullptr;
}

bool dbg_LogRawData(std::span<const uint8_t> bytes) { return rawLog && sys_WriteFile(rawLog, bytes); }

void dbg_MemStatus() { dbg_Trace("SystemMemStatus:\t%" PRIu64 " Bytes Free\n", sys_FreeMemoryBytes()); }

}  // namespace vesk
