// The spooler build: the module reads the job from its spool file and writes the printer data to the spooler.
#include <cstdio>
#include <cstdlib>

#include "core/build.h"
#include "core/input/job_input.h"
#include "core/job.h"
#include "core/job_info.h"
#include "core/managers/job_list.h"
#include "core/output/output_state.h"
#include "core/port/spooler_job.h"
#include "vesk/render_spooler.h"

namespace vesk {
namespace {

struct Host {
    void* hPrinter = nullptr;
    std::FILE* spoolFile = nullptr;
};

Host host;

// This build runs no keep-alive thread: the entry stays, empty, and is never started.
[[maybe_unused]] int job_KeepAliveThread() { return 0; }

void runJob(InputBuffer& inputBuffer) {
    job_LoadResources();
    kernel_OpenInput(inputBuffer);
    sys_InitLock(outputState.jobLock);
    job_Run();
    sys_DeleteLock(outputState.jobLock);
}

void renderSpoolFile(void* printer, const char* spoolPath) {
    host = {printer, spoolPath ? std::fopen(spoolPath, "r+b") : nullptr};
    auto* inputBuffer = static_cast<InputBuffer*>(std::calloc(1, sizeof(InputBuffer)));
    if (host.spoolFile && inputBuffer) {
        runJob(*inputBuffer);
    } else {
        job_DeleteSpoolerJob();
    }
    std::free(inputBuffer);
    if (host.spoolFile) std::fclose(host.spoolFile);
    host = {};
}

}  // namespace

const BuildTraits kBuildTraits = {.chargesFirstArenaBlock = false, .endsDocAfterCancel = false};

size_t job_FetchInput(std::span<uint8_t> buffer) { return std::fread(buffer.data(), 1, buffer.size(), host.spoolFile); }

bool out_WriteToPrinter(std::span<const uint8_t> block) { return sys_WritePrinter(host.hPrinter, block); }

void job_TakePageJobInfo() {
    if (job_ListEmpty()) return;
    job_TakeJobInfo(printJobInfo);
    job_MapCodes(printJobInfo);
}

}  // namespace vesk

void Torvi_PostToRenderModule(void* printer, const char* spoolPath, const PrintJobInfo* record, uint32_t /*unused*/) {
    if (!record) return;
    vesk::printJobInfo = *record;
    vesk::renderSpoolFile(printer, spoolPath);
}
