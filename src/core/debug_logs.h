// Logs for a developer to call from the job path while looking for a fault.
#pragma once

#include <cstdint>
#include <span>

namespace vesk {

// Appends to log.prn in the dump folder.
bool dbg_LogInput(std::span<const uint8_t> bytes);

// The raw log of printer data takes nothing until it has been opened.
bool dbg_OpenRawLog();
bool dbg_LogRawData(std::span<const uint8_t> bytes);

void dbg_MemStatus();

}  // namespace vesk
