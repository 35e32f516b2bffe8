// The status of the printer, which one of two status libraries reads according to the kind of its port.
#pragma once

#include "platform/path.h"
#include "platform/spooler.h"
#include "vesk/status_library.h"

namespace vesk {

enum class PortKind { other, tcpIp, usb };

// Fills the address for a TCP/IP port. Every failure gives `other`.
PortKind port_GetPortKind(const char* printerName, PortAddress& address);

bool port_ReadNetworkStatus(const PortAddress& address, PrinterStatus& status);
bool port_ReadUsbStatus(const char16_t* printerName, PrinterStatus& status);

// Sets the job record's status words, to 0 when there is no answer. Does nothing when the record names no printer.
void port_UpdateStatus();

// Cuts the path behind, or before, its last separator; returns the length up to and including that separator.
size_t out_TrimToDirectory(FilePath& path, bool dropSeparator);

}  // namespace vesk
