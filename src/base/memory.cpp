#include "base/memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/bytes.h"
#include "base/page.h"
#include "base/trace.h"

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace vesk {
namespace {

// Slot 0 is never handed out, so a pointer equal to `base` is the pool's own heap block.
struct MemPool {
    size_t blockSize;
    size_t blockCount;
    uint8_t* base = nullptr;
    uint8_t* inUse = nullptr;
    size_t usedCount = 0;
    size_t firstFree = 1;  // no slot below this one is free
};

MemPool pools[] = {{144, 4500}, {512, 1500}};

// A heap block carries its total size here and again behind its last byte.
struct alignas(std::max_align_t) MemBlockHeader {
    uint32_t total;
};

constexpr size_t kFrameCharge = 8;
constexpr size_t kImageCacheCeiling = 1593835520;

void* takeSlot(MemPool& pool, size_t size) {
    if (size > pool.blockSize || !pool.base || pool.usedCount + 1 == pool.blockCount) return nullptr;
    size_t index = pool.firstFree;
    if (pool.inUse[index]) {
        index = size_t(static_cast<uint8_t*>(std::memchr(pool.inUse + index, 0, pool.blockCount - index)) - pool.inUse);
    }
    pool.inUse[index] = 1;
    pool.firstFree = index + 1;
    ++pool.usedCount;
    uint8_t* slot = pool.base + index * pool.blockSize;
    ASAN_UNPOISON_MEMORY_REGION(slot, size);
    return slot;
}

void* takePoolSlot(size_t size) {
    void* slot = takeSlot(pools[0], size);
    return slot ? slot : takeSlot(pools[1], size);
}

struct Slot {
    MemPool* pool;
    size_t index;
};

Slot findSlot(const void* block) {
    for (MemPool& pool : pools) {
        const size_t distance = uintptr_t(block) - uintptr_t(pool.base);
        if (pool.base && distance != 0 && distance < pool.blockSize * pool.blockCount) {
            return {&pool, uint32_t(distance) / uint32_t(pool.blockSize)};
        }
    }
    return {};
}

void* takeHeap(size_t size, size_t charge) {
    if (charge > size_t(std::max<int64_t>(memBudget.remaining(), 0))) return nullptr;
    void* block = std::malloc(size);
    dbg_Trace("dataptr =%p", block);
    if (block) mem_Charge(int64_t(charge));
    return block;
}

constexpr size_t framedSize(size_t size) { return sizeof(MemBlockHeader) + size + sizeof(uint32_t); }

// Writes the total in front of the data and behind it; returns the data.
void* frame(MemBlockHeader* header, size_t size) {
    header->total = uint32_t(size + kFrameCharge);
    auto* data = reinterpret_cast<uint8_t*>(header + 1);
    storeLittle(data + size, header->total);
    ASAN_POISON_MEMORY_REGION(header, sizeof *header);
    ASAN_POISON_MEMORY_REGION(data + size, sizeof(uint32_t));
    return data;
}

void* takeHeapBlock(size_t size) {
    if (size > size_t(kMemoryLimit)) return nullptr;
    auto* header = static_cast<MemBlockHeader*>(takeHeap(framedSize(size), size + kFrameCharge));
    if (!header) return nullptr;
    if (memoryState.pagePhase != PagePhase::reclaimExhausted) memoryState.memReclaimStage = 0;
    return frame(header, size);
}

uint32_t storedTotal(const void* word) {
    ASAN_UNPOISON_MEMORY_REGION(word, sizeof(uint32_t));
    return loadLittle<uint32_t>(word);
}

// Runs the next reclaim stage for a request of `charge` bytes; false when none is left.
bool reclaim(size_t charge) {
    const ReclaimStages& stages = memoryState.stages;
    if (pageCounters.pageRecordsHeld != 0) return false;
    switch (memoryState.memReclaimStage) {
        case 0:
            if (stages.compressImages && stages.compressImages(charge) > 0) return true;
            break;
        case 1: break;
        case 2:
            if (memoryState.pagePhase == PagePhase::drawing && stages.imageCacheBytes &&
                stages.imageCacheBytes() > kImageCacheCeiling) {
                memoryState.pagePhase = PagePhase::reclaimExhausted;
            }
            break;
        default: return false;
    }
    ++memoryState.memReclaimStage;
    return true;
}

void freePool(MemPool& pool) {
    uint8_t* base = std::exchange(pool.base, nullptr);
    if (base) ASAN_UNPOISON_MEMORY_REGION(base, pool.blockSize * pool.blockCount);
    mem_Free(base);
    mem_Free(std::exchange(pool.inUse, nullptr));
}

bool initPool(MemPool& pool) {
    pool = {pool.blockSize, pool.blockCount};
    pool.inUse = static_cast<uint8_t*>(mem_AllocZeroed(pool.blockCount));
    if (pool.inUse) pool.base = static_cast<uint8_t*>(mem_Alloc(pool.blockSize * pool.blockCount));
    if (pool.base) ASAN_POISON_MEMORY_REGION(pool.base, pool.blockSize * pool.blockCount);
    return pool.base != nullptr;
}

}  // namespace

bool mem_Init(const ReclaimStages& stages) {
    memoryState = {stages};
    return initPool(pools[0]) && initPool(pools[1]);
}

void mem_FreePools() {
    for (MemPool& pool : pools) freePool(pool);
}

int mem_PoolSlotsInUse() { return int(pools[0].usedCount + pools[1].usedCount); }

void* mem_Alloc(size_t size) {
    if (size == 0) return nullptr;
    if (void* slot = takePoolSlot(size)) return slot;
    do {
        if (void* block = takeHeapBlock(size)) return block;
        if (memoryState.memNoReclaim) return nullptr;
    } while (reclaim(size + kFrameCharge));
    memoryState.memFailed = true;
    return nullptr;
}

void* mem_TryAlloc(size_t size) {
    const bool before = std::exchange(memoryState.memNoReclaim, true);
    void* block = mem_Alloc(size);
    memoryState.memNoReclaim = before;
    return block;
}

void* mem_AllocZeroed(size_t size) {
    void* block = mem_Alloc(size);
    if (block) mem_Zero(block, size);
    return block;
}

void* mem_AllocUnframed(size_t size) { return takeHeap(size, size); }

void mem_Free(void* block) {
    if (!block) return;
    if (const auto [pool, index] = findSlot(block); pool) {
        pool->usedCount -= std::exchange(pool->inUse[index], uint8_t(0));
        pool->firstFree = std::min(pool->firstFree, index);
        ASAN_POISON_MEMORY_REGION(block, pool->blockSize);
        return;
    }
    MemBlockHeader* header = static_cast<MemBlockHeader*>(block) - 1;
    const uint32_t total = storedTotal(header);
    if (storedTotal(static_cast<uint8_t*>(block) + total - kFrameCharge) != total) {
        dbg_Trace("Memory free error, Please check!");
    }
    std::free(header);
    mem_Charge(-int64_t(total));
}

void* mem_Shrink(void* block, size_t size) {
    if (!block || size == 0 || findSlot(block).pool) return block;
    auto* header = static_cast<MemBlockHeader*>(block) - 1;
    const uint32_t total = storedTotal(header);
    if (size + kFrameCharge >= total) return block;
    auto* smaller = static_cast<MemBlockHeader*>(std::realloc(header, framedSize(size)));
    if (!smaller) {
        ASAN_POISON_MEMORY_REGION(header, sizeof *header);
        return block;
    }
    mem_Charge(int64_t(size + kFrameCharge) - int64_t(total));
    return frame(smaller, size);
}

size_t mem_BlockSize(const void* block) {
    if (!block) return 0;
    const Slot slot = findSlot(block);
    return slot.pool ? slot.pool->blockSize : storedTotal(static_cast<const MemBlockHeader*>(block) - 1);
}

void mem_Zero(void* buffer, size_t length) { std::memset(buffer, 0, length); }

}  // namespace vesk
