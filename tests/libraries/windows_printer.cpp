// A printer of Wine's spooler. Its driver is never asked to draw, so a one-line description is enough.
#include <windows.h>

#include <cstring>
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

// Where the last write stopped short, and how much of it was left.
const void* restOfWrite = nullptr;
DWORD restLength = 0;

// A spooler may take only a part of a write. This one takes half of every write of more than a byte, and the calls
// that offer the rest belong to the same write.
BOOL WINAPI countedWritePrinter(HANDLE printer, void* data, DWORD length, DWORD* written) {
    const bool rest = data == restOfWrite && length == restLength;
    restOfWrite = nullptr;
    if (!rest && !printerWrites.accept()) {
        *written = 0;
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    if (!WritePrinter(printer, data, length > 1 ? length / 2 : length, written)) return FALSE;
    restOfWrite = static_cast<const BYTE*>(data) + *written;
    restLength = length - *written;
    return TRUE;
}

// Points the module's import of WritePrinter at countedWritePrinter.
void countWritesOf(HMODULE module) {
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* headers =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); library->Name;
         ++library) {
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* name = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(name->Name), "WritePrinter") != 0) continue;
            DWORD protection = 0;
            if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection)) {
                giveUp("VirtualProtect");
            }
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(countedWritePrinter);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
            return;
        }
    }
    giveUp("the module's import of WritePrinter");
}

}  // namespace

void* startDocument(SystemLibrary* module, const char* outputPath) {
    [[maybe_unused]] static const bool counted = (countWritesOf(reinterpret_cast<HMODULE>(module)), true);
    static const HANDLE printer = addPrinter();
    std::string output = fullPath(outputPath);
    DOC_INFO_1A document = {.pDocName = name, .pOutputFile = output.data()};
    if (!printer || !StartDocPrinterA(printer, 1, reinterpret_cast<BYTE*>(&document))) giveUp("StartDocPrinter");
    return printer;
}

void endDocument(void* printer) { EndDocPrinter(printer); }

}  // namespace vesk::test
