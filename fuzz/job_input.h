// An input of the job fuzzer: these settings, and then PCL XL.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vesk/render_callback.h"

namespace vesk::test {

// The job's luck, and the fields of its record without the 2 KB that the module only hands on.
struct JobSettings {
    uint16_t failingAllocation;  // counted from 1
    uint8_t failingCall;         // of the output library's entries and the host's writes, likewise
    uint8_t spareMemory;         // for each page, in steps of 4 KB; 0 for plenty
    uint8_t chunkSize;           // 0: the whole job at once
    uint8_t recordHead[offsetof(PrintJobInfo, reserved48) - VESK_STREAM_RECORD_OFFSET];
    uint8_t turnedFeed, duplexMode, pageTotal;
    uint8_t filler;  // of the rest of the record, names included
};

}  // namespace vesk::test
