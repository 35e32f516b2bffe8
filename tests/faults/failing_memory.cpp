#include "faults/failing_memory.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include <sanitizer/asan_interface.h>

// Only MemorySanitizer defines it.
extern "C" [[gnu::weak]] void __msan_allocated_memory(const volatile void* block, size_t size);

namespace vesk::test {
namespace {

constexpr size_t kImpossibleSize = SIZE_MAX / 4;
// Soiling the whole of the band buffers would take longer than a small job.
constexpr size_t kMostDirt = 0x10000;

// The allocator itself does the refusing, and so goes through its reclaim stages as it would in earnest.
size_t granted(size_t size) {
    FailingMemory& memory = failingMemory;
    const bool refused = size != 0 && (++memory.asked == memory.refused || (memory.refusesAll && memory.refusesAll()));
    return refused ? kImpossibleSize : size;
}

void* soiled(void* block, size_t size) {
    if (!block) return nullptr;
    std::memset(block, failingMemory.dirt, std::min(size, kMostDirt));
    if (__msan_allocated_memory) __msan_allocated_memory(block, size);
    return block;
}

// Under a sanitizer, mapping the pools and the band buffers anew is most of the time that a small job takes. So the
// first large blocks are kept when they are freed.
struct KeptBlock {
    void* bytes;
    size_t size;
    bool inUse;
};

constexpr size_t kLeastKeptSize = 100'000;
KeptBlock keptBlocks[12];

}  // namespace

size_t keptBytes() {
    size_t total = 0;
    for (const KeptBlock& kept : keptBlocks) total += kept.inUse ? 0 : kept.size;
    return total;
}

extern "C" void* __real_malloc(size_t size);
extern "C" void __real_free(void* block);

extern "C" void* __wrap_malloc(size_t size) {
    const auto fits = [size](const KeptBlock& kept) { return !kept.bytes || (kept.size == size && !kept.inUse); };
    KeptBlock* kept = std::ranges::find_if(keptBlocks, fits);
    if (size < kLeastKeptSize || kept == std::end(keptBlocks)) return __real_malloc(size);
    *kept = {kept->bytes ? kept->bytes : __real_malloc(size), size, true};
    ASAN_UNPOISON_MEMORY_REGION(kept->bytes, size);
    return kept->bytes;
}

extern "C" void __wrap_free(void* block) {
    KeptBlock* kept = std::ranges::find(keptBlocks, block, &KeptBlock::bytes);
    if (kept == std::end(keptBlocks) || !kept->inUse) return __real_free(block);
    kept->inUse = false;
    ASAN_POISON_MEMORY_REGION(block, kept->size);
}

void* realAlloc(size_t size) asm("__real__ZN4vesk9mem_AllocEm");
void* realTryAlloc(size_t size) asm("__real__ZN4vesk12mem_TryAllocEm");
void* realAllocZeroed(size_t size) asm("__real__ZN4vesk15mem_AllocZeroedEm");
void* alloc(size_t size) asm("__wrap__ZN4vesk9mem_AllocEm");
void* tryAlloc(size_t size) asm("__wrap__ZN4vesk12mem_TryAllocEm");
void* allocZeroed(size_t size) asm("__wrap__ZN4vesk15mem_AllocZeroedEm");

void* alloc(size_t size) { return soiled(realAlloc(granted(size)), size); }
void* tryAlloc(size_t size) { return soiled(realTryAlloc(granted(size)), size); }
void* allocZeroed(size_t size) { return realAllocZeroed(granted(size)); }

}  // namespace vesk::test
