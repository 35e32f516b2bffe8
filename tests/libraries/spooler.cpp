#include <vector>

#include "host.h"
#include "vesk/render_spooler.h"

namespace vesk::test {
namespace {

constexpr char kSpoolPath[] = "job.spl";
constexpr char kOutputPath[] = "job.prn";

std::FILE* openFile(const char* path, const char* mode) {
    std::FILE* file = std::fopen(path, mode);
    if (!file) giveUp(path);
    return file;
}

template <class Take>
void readToEnd(std::FILE* file, Take take) {
    std::vector<uint8_t> buffer(0x10000);
    while (const size_t count = std::fread(buffer.data(), 1, buffer.size(), file)) take({buffer.data(), count});
}

}  // namespace

Digest renderJob(SystemLibrary* module, std::FILE* job, const PrintJobInfo& record) {
    std::FILE* spoolFile = openFile(kSpoolPath, "wb");
    readToEnd(job, [&](std::span<const uint8_t> bytes) { std::fwrite(bytes.data(), 1, bytes.size(), spoolFile); });
    std::fclose(spoolFile);

    decltype(Torvi_PostToRenderModule)* render = nullptr;
    sys_Bind(render, module, "Torvi_PostToRenderModule");
    void* printer = startDocument(module, kOutputPath);
    render(printer, kSpoolPath, &record, 0);
    endDocument(printer);

    Digest digest;
    std::FILE* output = openFile(kOutputPath, "rb");
    readToEnd(output, [&](std::span<const uint8_t> bytes) { digest.add(bytes); });
    std::fclose(output);
    std::remove(kOutputPath);
    return digest;
}

}  // namespace vesk::test
