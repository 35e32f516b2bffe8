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

// Supplied for each build. The file stands behind its preamble.
Digest renderJob(SystemLibrary* module, std::FILE* job, const PrintJobInfo& record);

// Supplied for each platform: a printer with a started document, whose data ends up in a file.
void* startDocument(const char* outputPath);
void endDocument(void* printer);

[[noreturn]] void giveUp(const char* what);

}  // namespace vesk::test
