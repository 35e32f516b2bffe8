// There is no spooler here: a printer is only its name, it has no port, and the host's handle is a FILE*.
#include "platform/spooler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/posix/stream.h"

namespace vesk {

void PrinterCloser::operator()(SystemPrinter* printer) const { std::free(printer); }

Printer sys_OpenPrinter(const char* name, PrinterAccess /*access*/) {
    return Printer(reinterpret_cast<SystemPrinter*>(strdup(name)));
}

void sys_DeleteJob(const Printer& printer, int32_t jobId) {
    std::fprintf(stderr, "VeskRP: job %d deleted from printer \"%s\"\n", jobId,
                 reinterpret_cast<const char*>(printer.get()));
}

bool sys_WritePrinter(void* handle, std::span<const uint8_t> bytes) {
    auto* stream = static_cast<FILE*>(handle);
    return stream && sys_WriteStream(stream, bytes);
}

SpoolerName sys_PortOfPrinter(const Printer& /*printer*/) { return {}; }

SpoolerName sys_MonitorOfPort(const char* /*port*/) { return {}; }

void sys_ReadPortAddress(const Printer& /*transceiver*/, PortAddress& /*address*/) {}

}  // namespace vesk
