#include "core/output/duplex.h"

#include "base/session.h"
#include "base/trace.h"
#include "core/port/port_status.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/pipe.h"

namespace vesk {
namespace {

constexpr char kPipeName[] = R"(\\.\pipe\duplexnamedpipe)";
constexpr int kOpenAttempts = 10;
constexpr int kStartMilliseconds = 2000;
constexpr int kBusyMilliseconds = 20000;

File openPipe() {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        PipeAttempt opened = sys_OpenPipe(kPipeName);
        if (opened.pipe) return std::move(opened.pipe);
        dbg_Trace("Could not open pipe");
        dbg_Trace("the error code is %d", sys_LastError());
        if (!opened.busy) {
            sys_Sleep(kStartMilliseconds);
        } else if (!sys_WaitForPipe(kPipeName, kBusyMilliseconds)) {
            break;
        }
    }
    return {};
}

}  // namespace

bool duplex_SendPipeMessage(std::u16string_view text) {
    const File pipe = openPipe();
    if (!pipe) return false;
    if (!sys_SetPipeMessageMode(pipe)) {
        dbg_Trace("SetNamedPipeHandleState failed");
        return false;
    }
    const std::span bytes(reinterpret_cast<const uint8_t*>(text.data()), (text.size() + 1) * sizeof(char16_t));
    const bool written = sys_WriteFile(pipe, bytes);
    if (!written) dbg_Trace("WriteFile failed");
    return written;
}

void ShowDuplexDlg() {
    dbg_Trace("ShowDuplexDlg--->Enter");
    if (duplex_SendPipeMessage(u"PDLPrinter")) session.duplexDialog = false;
}

void RunProcess() {
    dbg_Trace("RunProcess");
    FilePath folder = sys_ModuleFileName();
    out_TrimToDirectory(folder, true);
    dbg_Trace("%s", sys_JoinPath(folder, "zumboDuplex.exe").text);
    dbg_Trace("the last error code is %d", sys_LastError());
    sys_Sleep(kStartMilliseconds);
}

}  // namespace vesk
