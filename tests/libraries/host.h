// A host that runs job files through a delivered library and prints a digest of the printer data of each.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "platform/library.h"
#include "vesk/job_info.h"

namespace vesk::test {

constexpr char kPrinterName[] = "VeskRP test";

// The same for the same bytes, however they are cut into blocks.
struct Digest {
    uint64_t length = 0;
    uint64_t sum = 0;
    uint64_t sumOfSums = 0;

    void add(std::span<const uint8_t> bytes) {
        Digest next = *this;
        for (const uint8_t byte : bytes) next.sumOfSums += next.sum += byte;
        *this = {length + bytes.size(), next.sum, next.sumOfSums};
    }
};

// The writes of printer data that a job asks for, of which the printer refuses the one numbered `refused`, counting
// from 1; 0 refuses none.
struct PrinterWrites {
    int refused = 0;
    int count = 0;

    bool accept() { return ++count != refused; }
};

inline PrinterWrites printerWrites;

// Supplied for each build. The file stands behind its preamble.
Digest renderJob(SystemLibrary* module, std::FILE* job, const PrintJobInfo& record);

// Supplied for each platform: a printer with a started document, whose data ends up in a file, and whose writes from
// the module go through printerWrites.
void* startDocument(SystemLibrary* module, const char* outputPath);
void endDocument(void* printer);

[[noreturn]] void giveUp(const char* what);

}  // namespace vesk::test
