#include "host.h"
#include "vesk/render_callback.h"

namespace vesk::test {
namespace {

std::FILE* jobFile;
Digest digest;

int fetch(void* buffer, uint32_t capacity, uint32_t* count) {
    *count = uint32_t(std::fread(buffer, 1, capacity, jobFile));
    return 1;
}

int write(const void* data, uint32_t length, uint32_t* /*written*/) {
    // The stand-in sends no block of this length; on a slow machine the keep-alive thread may.
    if (length == 8) return 1;
    if (!printerWrites.accept()) return 0;
    digest.add({static_cast<const uint8_t*>(data), length});
    return 1;
}

}  // namespace

Digest renderJob(SystemLibrary* module, std::FILE* job, const PrintJobInfo& record) {
    decltype(Torvi_PostToRenderModule)* render = nullptr;
    sys_Bind(render, module, "Torvi_PostToRenderModule");
    jobFile = job;
    digest = {};
    render(fetch, write, reinterpret_cast<const uint8_t*>(&record) + VESK_STREAM_RECORD_OFFSET,
           sizeof record - VESK_STREAM_RECORD_OFFSET);
    return digest;
}

}  // namespace vesk::test
