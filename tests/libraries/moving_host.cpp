// Loads the module by the relative path it is given, as a host may, then moves to another folder and prints a blank
// page. Prints how many bytes of printer data came.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "job_file.h"
#include "vesk/render_callback.h"

namespace {

size_t received = 0;

int fetch(void*, uint32_t, uint32_t* count) {
    *count = 0;
    return 1;
}

int write(const void*, uint32_t length, uint32_t*) {
    received += length;
    return 1;
}

}  // namespace

int main(int count, char** words) {
    if (count != 3) return std::fprintf(stderr, "usage: moving_host MODULE FOLDER\n"), 1;
    void* module = dlopen(words[1], RTLD_NOW | RTLD_LOCAL);
    if (!module) return std::fprintf(stderr, "%s\n", dlerror()), 1;
    auto* render = reinterpret_cast<decltype(Torvi_PostToRenderModule)*>(dlsym(module, "Torvi_PostToRenderModule"));
    if (!render || chdir(words[2]) != 0) return std::perror(words[2]), 1;
    // The job record, then a session with one page of 1 x 2 inches.
    const PrintJobInfo record = vesk::tools::plainRecord();
    const auto* recordBytes = reinterpret_cast<const uint8_t*>(&record);
    std::vector<uint8_t> stream(recordBytes + VESK_STREAM_RECORD_OFFSET, recordBytes + sizeof record);
    const uint8_t page[] = {0xC0, 0x00, 0xF8, 0x86, 0xD1, 0x58, 0x02, 0x58, 0x02, 0xF8, 0x89, 0x41, 0xC0, 0x00, 0xF8,
                            0x28, 0xD1, 0x01, 0x00, 0x02, 0x00, 0xF8, 0x2F, 0xC0, 0x00, 0xF8, 0x30, 0x43, 0x44, 0x42};
    stream.insert(stream.end(), std::begin(page), std::end(page));
    render(fetch, write, stream.data(), uint32_t(stream.size()));
    std::printf("%zu\n", received);
}
