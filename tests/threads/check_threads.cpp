// Gives ThreadSanitizer the keep-alive thread, on a clock that races, and the two managers under several hosts.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core/managers/job_list.h"
#include "core/managers/spool_queue.h"
#include "platform/clock.h"
#include "platform/library.h"
#include "support/job_builder.h"
#include "vesk/output_library.h"
#include "vesk/render_callback.h"

namespace vesk {

// Relaxed, here and below: an order between the threads that came from this file would hide the module's races.
constexpr auto kRelaxed = std::memory_order_relaxed;

struct SystemEvent {
    std::atomic<bool> isSet = false;
};

SystemEvent* sys_CreateEvent() { return new SystemEvent; }
void sys_CloseEvent(SystemEvent* event) { delete event; }
void sys_SetEvent(SystemEvent* event) { event->isSet.store(true, kRelaxed); }
void sys_Sleep(int) { std::this_thread::yield(); }

bool sys_WaitForEvent(SystemEvent* event, int milliseconds) {
    sys_Sleep(milliseconds);
    return event->isSet.load(kRelaxed);
}

namespace test {
namespace {

std::atomic<int> keepAlives;
VeskPrinterData* sendToModule;
// Not atomic, so that two writes at once are a race.
int writesUntilRefusal;

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "error: %s\n", what);
    std::exit(1);
}

int16_t startDoc(VeskPrinterData* send, DriverData*) {
    sendToModule = send;
    return int16_t(send("<", 1, VESK_HEADER));
}

// Lingers until the other thread has had its say, unless the output has been cancelled.
int16_t outputStrip(uint8_t*, uint16_t, int32_t, uint8_t*) {
    const int before = keepAlives.load(kRelaxed);
    while (sendToModule("-", 1, VESK_DATA) && keepAlives.load(kRelaxed) == before) sys_Sleep(1);
    return 1;
}

int16_t endDoc() { return int16_t(sendToModule(">", 1, VESK_TAIL)); }

int hostWrite(const void* data, uint32_t, uint32_t*) {
    if (*static_cast<const char*>(data) == '\x1B') keepAlives.fetch_add(1, kRelaxed);
    return --writesUntilRefusal != 0;
}

// Plain, collated and manual-duplex jobs, of which every other one has a write refused.
void printJobs() {
    Job job = Job().beginSession();
    for (int page = 0; page < 4; ++page) job.beginPage(128, 256).rectangle(0, 0, 9, 9).endPage();
    job.op(Op::EndSession);
    for (int round = 0; round < 36; ++round) {
        const PrintJobInfo record = {.dmCopies = 2,
                                     .dmCollate = round % 3 > 0,
                                     .driverData = {.duplexMode = uint16_t(round % 3 * 2), .pageTotal = 5}};
        const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
        const Bytes stream = Bytes(bytes + VESK_STREAM_RECORD_OFFSET, bytes + sizeof record) + job.bytes;
        writesUntilRefusal = round % 2 * round;
        Torvi_PostToRenderModule(nullptr, hostWrite, stream.data(), uint32_t(stream.size()));
    }
    require(keepAlives > 0, "the keep-alive thread sent nothing");
}

void shareManagers() {
    static JobManage jobs;
    static QueueManage queue;
    require(SetJobManageHandle(&jobs) && InitJobManage() && SetQueueManageHandle(&queue) && InitQueueManage(),
            "the managers did not start");
    constexpr int kEntries = 200;
    const auto enter = [](uint16_t storage) {
        PrintJobInfo record{};
        const SpoolData block = {.storage = storage, .size = 4, .data = &record};
        for (int i = 0; i < kEntries; ++i) require(EnterAJobInfo(&record) && EnterQueue(&block), "an entry is lost");
    };
    const std::jthread hosts[] = {std::jthread(enter, 0), std::jthread(enter, 0), std::jthread(enter, 1)};
    PrintJobInfo taken{};
    for (size_t left = kEntries * std::size(hosts); left > 0; --left) {
        while (job_ListEmpty()) sys_Sleep(1);
        job_TakeJobInfo(taken);
        while (QuitQueue({.data = &taken}) == 0) sys_Sleep(1);
    }
}

}  // namespace
}  // namespace test

struct SystemLibrary {};

SystemLibrary* sys_LoadLibrary(const FilePath&) { return new SystemLibrary; }
void sys_FreeLibrary(SystemLibrary* library) { delete library; }

AnyFunction sys_FindFunction(SystemLibrary*, const char* entry) {
    const std::string_view name = entry;
    if (name == "ZStartDoc") return AnyFunction(test::startDoc);
    if (name == "ZOutputStrip") return AnyFunction(test::outputStrip);
    return name == "ZEndDoc" ? AnyFunction(test::endDoc) : nullptr;
}

}  // namespace vesk

int main() {
    vesk::test::printJobs();
    vesk::test::shareManagers();
}
