// An input of the job fuzzer: these settings, and then PCL XL.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vesk/job_info.h"

namespace vesk::test {

// The fields of the job record that the module reads, without the 2 KB that it only hands on; and the job's luck.
struct JobSettings {
    uint8_t recordHead[offsetof(PrintJobInfo, reserved48)];
    uint8_t turnedFeed, duplexMode, pageTotal;
    uint8_t filler;       // of the rest of the record, names included
    uint8_t chunkSize;    // 0: the whole job at once
    uint8_t failingCall;  // of the output library's entries and the host's writes, counted from 1
    uint16_t failingAllocation;
};

}  // namespace vesk::test
