// A printer of Wine's spooler. Its driver is never asked to draw, so a one-line description is enough.
#include <windows.h>

#include <fstream>
#include <string>

#include "host.h"

namespace vesk::test {
namespace {

char* const name = const_cast<char*>(kPrinterName);

std::string fullPath(const char* path) {
    char full[MAX_PATH];
    GetFullPathNameA(path, sizeof full, full, nullptr);
    return full;
}

HANDLE addPrinter() {
    std::string description = fullPath("test.ppd");
    std::ofstream(description) << "*PPD-Adobe: \"4.3\"\n";
    char driverFile[] = "wineps.drv", port[] = "FILE:", processor[] = "WinPrint", dataType[] = "RAW";
    DRIVER_INFO_3A driver = {.cVersion = 3,
                             .pName = name,
                             .pDriverPath = driverFile,
                             .pDataFile = description.data(),
                             .pConfigFile = driverFile,
                             .pDefaultDataType = dataType};
    if (!AddPrinterDriverExA(nullptr, 3, reinterpret_cast<BYTE*>(&driver),
                             APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY)) {
        giveUp("AddPrinterDriverEx");
    }
    PRINTER_INFO_2A printer = {.pPrinterName = name,
                               .pPortName = port,
                               .pDriverName = name,
                               .pPrintProcessor = processor,
                               .pDatatype = dataType};
    HANDLE added = AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
    // A host that runs beside this one may have added it first.
    if (!added && GetLastError() == ERROR_PRINTER_ALREADY_EXISTS) OpenPrinterA(name, &added, nullptr);
    return added;
}

}  // namespace

void* startDocument(const char* outputPath) {
    static const HANDLE printer = addPrinter();
    std::string output = fullPath(outputPath);
    DOC_INFO_1A document = {.pDocName = name, .pOutputFile = output.data()};
    if (!printer || !StartDocPrinterA(printer, 1, reinterpret_cast<BYTE*>(&document))) giveUp("StartDocPrinter");
    return printer;
}

void endDocument(void* printer) { EndDocPrinter(printer); }

}  // namespace vesk::test
