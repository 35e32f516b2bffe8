#include "core/port/port_status.h"

#include <string_view>

#include "core/job_info.h"
#include "platform/library.h"
#include "platform/messages.h"

namespace vesk {
namespace {

static_assert(sizeof(PrinterStatus) == 112 && offsetof(PrinterStatus, words) == 84);
static_assert(sizeof(PortAddress) == 256);

alignas(8) uint8_t usbWorkArea[VESK_USB_WORK_AREA_BYTES];

const uint16_t* unitsOf(const char16_t* text) { return reinterpret_cast<const uint16_t*>(text); }

// The library is loaded for the one call.
template <class Entry, class... Arguments>
bool callStatusEntry(const FilePath& folder, const char* libraryName, const char* entryName, Arguments... arguments) {
    const FilePath path = sys_JoinPath(folder, sys_FormatPath("%s%s", libraryName, kLibrarySuffix).text);
    sys_DebugOutput(path.text);
    SystemLibrary* library = sys_LoadLibrary(path);
    if (!library) return false;
    Entry* entry = nullptr;
    sys_Bind(entry, library, entryName);
    const bool filled = entry && entry(arguments...) != 0;
    sys_FreeLibrary(library);
    return filled;
}

bool readStatus(const char* printerName, PrinterStatus& status) {
    PortAddress address{};
    const PortKind kind = port_GetPortKind(printerName, address);
    if (kind == PortKind::other) return false;
    if (kind == PortKind::tcpIp) return port_ReadNetworkStatus(address, status);
    char16_t wideName[260];
    sys_WidenText(printerName, wideName);
    return port_ReadUsbStatus(wideName, status);
}

}  // namespace

PortKind port_GetPortKind(const char* printerName, PortAddress& address) {
    const Printer printer = sys_OpenPrinter(printerName, PrinterAccess::byDefault);
    if (!printer) return PortKind::other;
    const SpoolerName port = sys_PortOfPrinter(printer);
    const SpoolerName monitorName = sys_MonitorOfPort(port.data());
    const std::string_view monitor = monitorName.data();
    if (monitor == "Dynamic Print Monitor") return PortKind::usb;
    if (!monitor.starts_with("TCPMON.DLL")) return PortKind::other;

    const FilePath transceiverName = sys_FormatPath(",XcvPort %s", port.data());
    const Printer transceiver = sys_OpenPrinter(transceiverName.text, PrinterAccess::serverRead);
    if (!transceiver) return PortKind::other;
    sys_ReadPortAddress(transceiver, address);
    return PortKind::tcpIp;
}

bool port_ReadNetworkStatus(const PortAddress& address, PrinterStatus& status) {
    FilePath folder = sys_ModuleFileName();
    out_TrimToDirectory(folder, false);
    return callStatusEntry<decltype(NetworkReadStatus)>(folder, "qwtn3cnet", "NetworkReadStatus",
                                                        unitsOf(address.data()), 0u, &status);
}

bool port_ReadUsbStatus(const char16_t* printerName, PrinterStatus& status) {
    return callStatusEntry<decltype(USBReadStatusDir)>(sys_SystemDirectory(), "qwtn3cusb", "USBReadStatusDir",
                                                       unitsOf(printerName), usbWorkArea, &status);
}

void port_UpdateStatus() {
    const auto printerName = job_NameIn(printJobInfo.statusPrinterName);
    if (printerName[0] == '\0') return;
    PrinterStatus status{};
    if (!readStatus(printerName.data(), status)) status = {};
    std::memcpy(printJobInfo.driverData.portStatus, status.words, sizeof status.words);
}

size_t out_TrimToDirectory(FilePath& path, bool dropSeparator) {
    const size_t separator = std::string_view(path.text).find_last_of("\\/");
    const size_t length = separator == std::string_view::npos ? 0 : separator + 1;
    path.text[length > 0 && dropSeparator ? separator : length] = '\0';
    return length;
}

}  // namespace vesk
