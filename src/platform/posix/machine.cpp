/*
 * Asks statvfs and sysconf for free space in bytes; a root that cannot be queried gives no value.
 */
#include "platform/machine.h"

#include <sys/statvfs.h>
#include <unistd.h>

namespace vesk {

FilePath sys_SystemDriveRoot() { return {"/"}; }

std::optional<uint64_t> sys_FreeDiskBytes(const FilePath& root) {
    struct statvfs drive {};
    if (statvfs(root.text, &drive) != 0) return {};
    // f_bfree counts units of f_frsize bytes.
    return uint64_t(drive.f_bfree) * drive.f_frsize;
}

uint64_t sys_FreeMemoryBytes() { return uint64_t(sysconf(_SC_AVPHYS_PAGES)) * uint64_t(sysconf(_SC_PAGESIZE)); }

}  // namespace vesk
