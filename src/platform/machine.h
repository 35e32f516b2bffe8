// The free space of the machine's drives and memory.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/path.h"

namespace vesk {

FilePath sys_SystemDriveRoot();
std::optional<uint64_t> sys_FreeDiskBytes(const FilePath& root);
uint64_t sys_FreeMemoryBytes();

}  // namespace vesk
