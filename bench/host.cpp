// Usage: bench_host LIBRARY JOB. Runs a job file through the callback build, and fails unless a page came of it.
#include <dlfcn.h>

#include <cstdlib>

#include "job_file.h"
#include "vesk/render_callback.h"

namespace {

std::FILE* jobFile;
uint32_t bytesTaken;

int fetch(void* buffer, uint32_t capacity, uint32_t* count) {
    *count = uint32_t(std::fread(buffer, 1, capacity, jobFile));
    return 1;
}

int take(const void*, uint32_t length, uint32_t* written) {
    bytesTaken += * written = length;
    return 1;
}

}  // namespace

int main(int count, char** words) {
    void* library = count == 3 ? dlopen(words[1], RTLD_NOW) : nullptr;
    jobFile = library ? std::fopen(words[2], "rb") : nullptr;
    if (!jobFile) return EXIT_FAILURE;
    vesk::tools::skipPreamble(jobFile);
    const auto render =
        reinterpret_cast<decltype(&Torvi_PostToRenderModule)>(dlsym(library, "Torvi_PostToRenderModule"));
    const PrintJobInfo record = vesk::tools::plainRecord();
    render(fetch, take, reinterpret_cast<const uint8_t*>(&record) + VESK_STREAM_RECORD_OFFSET,
           sizeof record - VESK_STREAM_RECORD_OFFSET);
    return bytesTaken > 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
