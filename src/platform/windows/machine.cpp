#include "platform/machine.h"

#include <windows.h>

#include <cstring>

#include "platform/library.h"

namespace vesk {

FilePath sys_SystemDriveRoot() {
    FilePath path;
    GetWindowsDirectoryA(path.text, sizeof path.text);
    char* separator = std::strchr(path.text, '\\');
    if (!separator) return {"c:\\"};
    separator[1] = '\0';
    return path;
}

std::optional<uint64_t> sys_FreeDiskBytes(const FilePath& root) {
    decltype(GetDiskFreeSpaceExA)* getFreeSpace = nullptr;
    sys_Bind(getFreeSpace, reinterpret_cast<SystemLibrary*>(GetModuleHandleA("kernel32.dll")), "GetDiskFreeSpaceExA");
    if (getFreeSpace) {
        ULARGE_INTEGER available, total, totalFree;
        if (!getFreeSpace(root.text, &available, &total, &totalFree)) return {};
        return totalFree.QuadPart;
    }
    DWORD sectorsPerCluster, bytesPerSector, freeClusters, clusters;
    if (!GetDiskFreeSpaceA(root.text, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters)) return {};
    return uint64_t(sectorsPerCluster) * bytesPerSector * freeClusters;
}

uint64_t sys_FreeMemoryBytes() {
    MEMORYSTATUS status;
    GlobalMemoryStatus(&status);
    return status.dwAvailPhys;
}

}  // namespace vesk
