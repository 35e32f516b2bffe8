#include "core/output/low_disk.h"

#include <array>

#include "base/trace.h"
#include "core/output/output_state.h"
#include "core/port/spooler_job.h"
#include "platform/machine.h"
#include "platform/messages.h"

namespace vesk {
namespace {

constexpr uint64_t kLeastFreeBytes = 0x400000;
constexpr int kCaptionId = 1;
constexpr int kTextId = 2;

struct MessageTexts {
    std::array<char16_t, 50> warningCaption = {u"Warning"};
    std::array<char16_t, 256> warningText = {
        u"you have not sufficient disk space on C driver.\r\nClick OK  to stop printing.\r\n"};
};

MessageTexts texts;

template <class Text>
void loadText(int id, Text& text) {
    Text loaded{};
    if (sys_LoadString(id, loaded)) text = loaded;
}

}  // namespace

void job_LoadMessageTexts() {
    texts = {};
    loadText(kTextId, texts.warningText);
    loadText(kCaptionId, texts.warningCaption);
}

bool job_HasDiskSpace(const FilePath& root) {
    return sys_FreeDiskBytes(root).value_or(kLeastFreeBytes) >= kLeastFreeBytes;
}

bool job_IsSystemDriveFull() {
    const FilePath root = sys_SystemDriveRoot();
    dbg_Trace("the system directory is %s", root.text);
    return !job_HasDiskSpace(root);
}

bool job_WarnOfFullDrive() {
    // The user has answered for this job already: after OK its output is cancelled, after anything else it goes on.
    if (outputState.warningShown.exchange(true)) return false;
    if (!sys_ShowWarning(texts.warningText.data(), texts.warningCaption.data())) return false;
    dbg_Trace("call SetJob to cancel !");
    job_DeleteSpoolerJob();
    dbg_Trace("GetLastError = %d\r\n", sys_LastError());
    outputState.jobCancelled = true;
    return true;
}

bool job_CheckLowDisk() { return job_IsSystemDriveFull() && job_WarnOfFullDrive(); }

bool job_CancelOutput(const char* reason) {
    dbg_Trace("%s", reason);
    job_CheckLowDisk();
    outputState.jobCancelled = true;
    return false;
}

}  // namespace vesk
