// The names and counters that the developer's image dumps share. No dump reports a failure: its file is just missing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/path.h"

namespace vesk {

struct DumpState {
    char dumpDocName[260] = {};  // for the developer to set, like keepBandFiles
    bool keepBandFiles = false;
    uint16_t bandDumpCount = 0;  // band files since the last join
    uint16_t pageDumpCount = 0;
    size_t dumpRowStride = 0;  // of the BMP set up last
};

inline DumpState dumpState;

// Each job numbers its pages from 1.
inline void dbg_ResetPageDumpCount() { dumpState.pageDumpCount = 0; }

inline FilePath dbg_DumpPath(const FilePath& name) { return sys_JoinPath(sys_DumpDirectory(), name.text); }

// Counts a page and names its file.
inline FilePath dbg_NextPagePath(const char* extension) {
    return dbg_DumpPath(sys_FormatPath("%s_%03d.%s", dumpState.dumpDocName, ++dumpState.pageDumpCount, extension));
}

}  // namespace vesk
