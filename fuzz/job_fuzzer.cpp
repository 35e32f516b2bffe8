// A whole job with its record, through the callback build's entry. Beside the sanitizers' checks, the strips must lie
// on their page and the job must give back all that it took.
#include <cstdio>
#include <cstdlib>

#include "base/page.h"
#include "callback/keep_alive.h"
#include "faults/failing_memory.h"
#include "job_input.h"
#include "support/running_job.h"
#include "vector/list/display_list.h"
#include "vesk/output_library.h"

// Only MemorySanitizer defines it.
extern "C" [[gnu::weak]] void __msan_check_mem_is_initialized(const volatile void* bytes, size_t size);

namespace vesk::test {
namespace {

// The work buffers take 13 MB of it.
constexpr int64_t kBudget = 16 << 20;
// A job may ask for any amount of paper and any number of copies, so the printer stops after this much.
constexpr int64_t kMostPixels = 3'000'000;
constexpr int kMostCalls = 250;
// Nor is there a limit to how often it may paint over the same pixels.
constexpr int64_t kMostPaintedPixels = 300'000'000;

struct Printer {
    int failingCall = 0;
    int spareMemory = 0;
    int calls = 0;
    int64_t pixels = 0;
    VeskPrinterData* send = nullptr;
    int width = 0, height = 0, nextFreeLine = 0;
};

Printer printer;

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// As if each command filled its band. With such pages refused, what still takes long is a fault.
bool paintsTooMuch() {
    constexpr int64_t kCommandBytes = 12;
    const int64_t bandPixels = std::max(page.pageClipBox.right, 160) * page.linesPerBand;
    return int64_t(displayLists.dlTotalBytes) / kCommandBytes * bandPixels > kMostPaintedPixels;
}

int16_t answer() { return ++printer.calls != printer.failingCall && printer.calls < kMostCalls; }

template <VeskDataKind kKind>
int16_t sendAndAnswer() {
    if (printer.send) printer.send("data", 4, kKind);
    return answer();
}

int16_t startDoc(VeskPrinterData* send, DriverData*) {
    printer.send = send;
    return sendAndAnswer<VESK_HEADER>();
}

int16_t startPage(uint32_t width, uint16_t height, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t*, uint16_t, uint16_t,
                  uint16_t) {
    printer.width = int(width);
    printer.height = height;
    printer.nextFreeLine = 0;
    if (printer.spareMemory != 0) memBudget.limit = memBudget.used + printer.spareMemory;
    return answer();
}

int16_t outputStrip(uint8_t* rgb, uint16_t firstLine, int32_t lineCount, uint8_t* tags) {
    require(firstLine >= printer.nextFreeLine && lineCount > 0 && firstLine + lineCount <= printer.height,
            "a strip is out of place");
    printer.nextFreeLine = firstLine + lineCount;
    const size_t pixels = size_t(printer.width) * lineCount;
    require(pixels <= kBandPixels, "a strip is larger than the band buffers");
    if (__msan_check_mem_is_initialized) {
        __msan_check_mem_is_initialized(rgb, 3 * pixels);
        __msan_check_mem_is_initialized(tags, pixels);
    }
    printer.pixels += int64_t(printer.width) * page.linesPerBand;
    return printer.pixels < kMostPixels && answer();
}

PrintJobInfo recordOf(const JobSettings& settings) {
    PrintJobInfo record;
    std::memset(&record, settings.filler, sizeof record);
    std::memcpy(reinterpret_cast<uint8_t*>(&record) + VESK_STREAM_RECORD_OFFSET, settings.recordHead,
                sizeof settings.recordHead);
    record.driverData.turnedFeed = settings.turnedFeed;
    record.driverData.duplexMode = settings.duplexMode;
    record.driverData.pageTotal = settings.pageTotal;
    return record;
}

}  // namespace

bool takePrinterData(const void*, size_t) { return answer(); }

AnyFunction findEntry(std::string_view name) {
    if (name == "ZStartDoc") return AnyFunction(startDoc);
    if (name == "ZStartPage") return AnyFunction(startPage);
    if (name == "ZOutputStrip") return AnyFunction(outputStrip);
    if (name == "ZEndPage") return AnyFunction(sendAndAnswer<VESK_DATA>);
    if (name == "ZEndDoc") return AnyFunction(sendAndAnswer<VESK_TAIL>);
    return name.starts_with('Z') ? AnyFunction(answer) : nullptr;
}

}  // namespace vesk::test

// A thread for each run would cost more than most runs do.
void vesk::job_StartKeepAlive() {}
void vesk::job_StopKeepAlive() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vesk;
    using namespace vesk::test;
    JobSettings settings;
    if (size < sizeof settings) return 0;
    std::memcpy(&settings, data, sizeof settings);

    running = {{.record = recordOf(settings), .chunkSize = settings.chunkSize ? settings.chunkSize : SIZE_MAX}};
    printer = {settings.failingCall, settings.spareMemory * 4096};
    failingMemory = {.refused = settings.failingAllocation, .refusesAll = paintsTooMuch};
    memBudget.limit = kBudget;
    postJob({Bytes(data + sizeof settings, data + size)});
    require(memBudget.used == 0 && mem_PoolSlotsInUse() == 0, "the job kept memory");
    require(running.openHandles == 0, "the job kept a library or a printer");
    return 0;
}
