// Takes the place of the platform's libraries, spooler, disk, messages and clock at link time.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/messages.h"
#include "platform/spooler.h"
#include "support/running_job.h"

namespace vesk {

using test::running;

// Empty, since only the address matters: it serves as the handle, and openHandles counts those not
// yet given back.
struct SystemLibrary {};
struct SystemPrinter {};
struct SystemEvent {
    bool isSet = false;
};

namespace {

// Time that moves only when a test calls passSeconds. One mutex and one condition variable serve
// all events and the test thread, hence notify_all throughout. The single threadWaits flag can
// follow just one waiting thread.
struct Clock {
    std::mutex mutex;
    std::condition_variable changed;
    int secondsToPass = 0;
    bool threadWaits = false;
};

Clock fakeClock;

SpoolerName spoolerName(const std::string& text) {
    SpoolerName name{};
    // copy adds no terminator; the zeroed array and the byte held back supply it, and longer text
    // is cut.
    text.copy(name.data(), name.size() - 1);
    return name;
}

}  // namespace

SystemLibrary* sys_LoadLibrary(const FilePath& path) {
    // A refused load is not recorded and opens no handle.
    if (!running.options.hasOutputLibrary) return nullptr;
    running.result.loadedLibraries.push_back(path.text);
    ++running.openHandles;
    return new SystemLibrary;
}

AnyFunction sys_FindFunction(SystemLibrary*, const char* name) { return test::findEntry(name); }

void sys_FreeLibrary(SystemLibrary* library) {
    --running.openHandles;
    delete library;
}

Printer sys_OpenPrinter(const char* name, PrinterAccess) {
    running.result.openedPrinters.push_back(name);
    ++running.openHandles;
    return Printer(new SystemPrinter);
}

void PrinterCloser::operator()(SystemPrinter* printer) const {
    --running.openHandles;
    delete printer;
}

void sys_DeleteJob(const Printer&, int32_t jobId) {
    // Adds 1 only when the id is that of the running job, so deleting another job goes uncounted.
    running.result.jobDeletions += jobId == running.options.record.JobId;
}

bool sys_WritePrinter(void* handle, std::span<const uint8_t> bytes) {
    // The host handle is the address of the running state; with another handle the data is not
    // taken at all.
    return handle == &running && test::takePrinterData(bytes.data(), bytes.size());
}

SpoolerName sys_PortOfPrinter(const Printer&) { return spoolerName("PORT1"); }
SpoolerName sys_MonitorOfPort(const char*) { return spoolerName(running.options.portMonitor); }
void sys_ReadPortAddress(const Printer&, PortAddress& address) { address = {u"10.0.0.7"}; }

FilePath sys_SystemDriveRoot() { return {"/"}; }
std::optional<uint64_t> sys_FreeDiskBytes(const FilePath&) { return running.options.freeDiskBytes; }
uint64_t sys_FreeMemoryBytes() { return 0; }

bool sys_LoadString(int, std::span<char16_t>) { return false; }
void sys_DebugOutput(const char*) {}
int sys_LastError() { return 0; }

bool sys_ShowWarning(const char16_t*, const char16_t*) {
    ++running.result.warningBoxes;
    return running.options.userAnswersOk;
}

// Cuts the text to leave room for the final zero: "PORT1" in four units becomes "POR". The span
// must hold at least one unit, or size() - 1 wraps round.
void sys_WidenText(const char* text, std::span<char16_t> wide) {
    *std::copy_n(text, std::min(std::strlen(text), wide.size() - 1), wide.begin()) = 0;
}

SystemEvent* sys_CreateEvent() { return new SystemEvent; }
void sys_CloseEvent(SystemEvent* event) { delete event; }
// Gives up the processor but leaves the fake clock alone, so a polling loop costs no real delay.
void sys_Sleep(int) { std::this_thread::yield(); }

void sys_SetEvent(SystemEvent* event) {
    const std::lock_guard guard(fakeClock.mutex);
    // Set under the mutex the waiter checks it with, so the wake-up cannot be missed. Nothing
    // clears it: later waits on the event return true at once.
    event->isSet = true;
    fakeClock.changed.notify_all();
}

bool sys_WaitForEvent(SystemEvent* event, int milliseconds) {
    std::unique_lock lock(fakeClock.mutex);
    fakeClock.threadWaits = true;
    fakeClock.changed.notify_all();
    fakeClock.changed.wait(lock, [event] { return event->isSet || fakeClock.secondsToPass > 0; });
    fakeClock.threadWaits = false;
    // A set event wins over a timeout and uses up no time. Otherwise one timeout is paid for in
    // whole seconds; a wait under 1000 ms would take nothing off.
    if (!event->isSet) fakeClock.secondsToPass -= milliseconds / 1000;
    return event->isSet;
}

// Returns once the time is used up and the thread is waiting again, so its work after the last
// timeout is done. With waits of 1000 ms, passSeconds(3) gives three timeouts. The seconds must be
// a multiple of the wait: 3 with waits of 2000 ms would go from 1 to -1, miss zero and never
// return.
void test::passSeconds(int seconds) {
    std::unique_lock lock(fakeClock.mutex);
    fakeClock.secondsToPass = seconds;
    fakeClock.changed.notify_all();
    fakeClock.changed.wait(lock, [] { return fakeClock.secondsToPass == 0 && fakeClock.threadWaits; });
}

}  // namespace vesk
