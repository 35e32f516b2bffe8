// The print spooler: printers, their jobs and their ports.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace vesk {

struct SystemPrinter;

struct PrinterCloser {
    void operator()(SystemPrinter* printer) const;
};

// Tests false when the printer could not be opened.
using Printer = std::unique_ptr<SystemPrinter, PrinterCloser>;

enum class PrinterAccess { byDefault, serverRead, all };

Printer sys_OpenPrinter(const char* name, PrinterAccess access);
void sys_DeleteJob(const Printer& printer, int32_t jobId);
// Writes to a handle that the host opened.
bool sys_WritePrinter(void* handle, std::span<const uint8_t> bytes);

using SpoolerName = std::array<char, 256>;
using PortAddress = std::array<char16_t, 128>;

// Both are empty when the spooler has no answer.
SpoolerName sys_PortOfPrinter(const Printer& printer);
SpoolerName sys_MonitorOfPort(const char* port);
// Asks a TCP/IP port's transceiver; a failure leaves the address as it is.
void sys_ReadPortAddress(const Printer& transceiver, PortAddress& address);

}  // namespace vesk
