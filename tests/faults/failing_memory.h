// Stands between the module and its allocator, by the linker's --wrap, to refuse one allocation and to soil the rest.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk::test {

struct FailingMemory {
    int refused = 0;                 // the number of the allocation that fails, counted from 1; 0 for none
    uint8_t dirt = 0xA5;             // what a new block is full of
    bool (*refusesAll)() = nullptr;  // asked at every allocation
    int asked = 0;
};

inline FailingMemory failingMemory;

// Of large blocks that were freed, but are kept for the next job.
size_t keptBytes();

}  // namespace vesk::test
