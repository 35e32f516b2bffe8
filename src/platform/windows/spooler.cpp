#include "platform/spooler.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vesk {
namespace {

using Answer = std::unique_ptr<BYTE, decltype(&std::free)>;

// The spooler is asked twice: for the size of its answer, and then for the answer. Null on failure.
template <class Query>
Answer ask(Query query) {
    DWORD size = 0;
    query(nullptr, 0, &size);
    Answer answer(size > 0 ? static_cast<BYTE*>(std::malloc(size)) : nullptr, std::free);
    if (answer && !query(answer.get(), size, &size)) answer.reset();
    return answer;
}

SpoolerName nameOf(const char* text) {
    SpoolerName name{};
    if (text) std::memcpy(name.data(), text, strnlen(text, name.size() - 1));
    return name;
}

}  // namespace

void PrinterCloser::operator()(SystemPrinter* printer) const { ClosePrinter(printer); }

Printer sys_OpenPrinter(const char* name, PrinterAccess access) {
    PRINTER_DEFAULTSA defaults = {.DesiredAccess =
                                      DWORD(access == PrinterAccess::all ? PRINTER_ALL_ACCESS : SERVER_READ)};
    HANDLE handle = nullptr;
    if (!OpenPrinterA(const_cast<char*>(name), &handle, access == PrinterAccess::byDefault ? nullptr : &defaults)) {
        return {};
    }
    return Printer(static_cast<SystemPrinter*>(handle));
}

void sys_DeleteJob(const Printer& printer, int32_t jobId) {
    SetJobA(printer.get(), DWORD(jobId), 0, nullptr, JOB_CONTROL_DELETE);
}

// The spooler may take fewer bytes than it was offered, and the rest is offered again for as long as it takes some.
bool sys_WritePrinter(void* handle, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const DWORD offered = DWORD(std::min<size_t>(bytes.size(), MAXDWORD));
        DWORD written = 0;
        if (!WritePrinter(handle, const_cast<uint8_t*>(bytes.data()), offered, &written)) return false;
        if (written == 0 || written > offered) return false;
        bytes = bytes.subspan(written);
    }
    return true;
}

SpoolerName sys_PortOfPrinter(const Printer& printer) {
    const Answer answer = ask(
        [&](BYTE* buffer, DWORD size, DWORD* needed) { return GetPrinterA(printer.get(), 2, buffer, size, needed); });
    return nameOf(answer ? reinterpret_cast<PRINTER_INFO_2A*>(answer.get())->pPortName : nullptr);
}

SpoolerName sys_MonitorOfPort(const char* port) {
    DWORD count = 0;
    const Answer answer = ask(
        [&](BYTE* buffer, DWORD size, DWORD* needed) { return EnumPortsA(nullptr, 2, buffer, size, needed, &count); });
    if (!answer) return {};
    for (const PORT_INFO_2A& entry : std::span(reinterpret_cast<PORT_INFO_2A*>(answer.get()), count)) {
        if (entry.pMonitorName && entry.pPortName && std::strcmp(entry.pPortName, port) == 0) {
            return nameOf(entry.pMonitorName);
        }
    }
    return {};
}

void sys_ReadPortAddress(const Printer& transceiver, PortAddress& address) {
    DWORD needed = 0;
    DWORD status = 0;
    XcvDataW(transceiver.get(), L"IPAddress", nullptr, 0, reinterpret_cast<BYTE*>(address.data()), sizeof address,
             &needed, &status);
    // The monitor may fill the whole buffer; the status library reads the address up to its end.
    address.back() = u'\0';
}

}  // namespace vesk
