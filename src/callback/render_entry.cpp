// The callback build: the host supplies the job, record first, through one callback and takes the printer data
// through another.
#include <algorithm>

#include "callback/keep_alive.h"
#include "core/build.h"
#include "core/input/job_input.h"
#include "core/job.h"
#include "core/job_info.h"
#include "core/output/output_state.h"
#include "vesk/render_callback.h"

namespace vesk {
namespace {

struct Host {
    VeskFetch* hostFetch = nullptr;
    VeskWrite* hostWrite = nullptr;
    std::span<const uint8_t> firstChunk;  // what has not been copied yet
};

Host host;
InputBuffer inputBuffer;

void readJobInfo() {
    printJobInfo = {};
    kernel_ReadBytes(reinterpret_cast<uint8_t*>(&printJobInfo) + VESK_STREAM_RECORD_OFFSET,
                     sizeof printJobInfo - VESK_STREAM_RECORD_OFFSET);
    job_MapMargins(printJobInfo);
    job_MapCodes(printJobInfo);
}

void renderJob() {
    sys_InitLock(outputState.jobLock);
    job_StartKeepAlive();
    job_LoadResources();
    kernel_OpenInput(inputBuffer);
    readJobInfo();
    job_Run();
    job_StopKeepAlive();
    sys_DeleteLock(outputState.jobLock);
}

}  // namespace

const BuildTraits kBuildTraits = {.chargesFirstArenaBlock = true, .endsDocAfterCancel = true};

size_t job_FetchInput(std::span<uint8_t> buffer) {
    if (!host.firstChunk.empty()) {
        const size_t count = std::min(host.firstChunk.size(), buffer.size());
        std::copy_n(host.firstChunk.begin(), count, buffer.begin());
        host.firstChunk = host.firstChunk.subspan(count);
        return count;
    }
    uint32_t count = 0;
    if (host.hostFetch) host.hostFetch(buffer.data(), uint32_t(buffer.size()), &count);
    return count;
}

// A host that takes part of a block says so in the count and is offered the rest; one that leaves the count alone, or
// sets it to nothing or more, has taken the whole block.
bool out_WriteToPrinter(std::span<const uint8_t> block) {
    if (!host.hostWrite) return false;
    do {
        const auto offered = uint32_t(std::min<size_t>(block.size(), UINT32_MAX));
        uint32_t written = offered;
        if (host.hostWrite(block.data(), offered, &written) == 0) return false;
        block = block.subspan(written > 0 && written < offered ? written : offered);
    } while (!block.empty());
    return true;
}

void job_TakePageJobInfo() {}

}  // namespace vesk

void Torvi_PostToRenderModule(VeskFetch* fetch, VeskWrite* write, const void* chunk, uint32_t size) {
    vesk::host = {fetch, write, {static_cast<const uint8_t*>(chunk), chunk ? size : 0}};
    vesk::renderJob();
}
