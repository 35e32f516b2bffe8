// The job's allocator: two pools of small blocks, the heap under a budget, and reclaim when that runs out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace vesk {

constexpr int64_t kMemoryLimit = 0x60000000;

// Lives for the process. A heap block of n bytes counts as n + 8.
struct MemBudget {
    int64_t limit = kMemoryLimit;
    int64_t used = 0;
    int64_t remaining() const { return limit - used; }
};

enum class PagePhase { idle, drawing, rendering, reclaimExhausted };

// What the allocator may ask of the image cache; the job driver hands these in.
struct ReclaimStages {
    // Packs until the budget has room for a request of `charge` bytes, or nothing is left to pack; returns the bytes
    // saved.
    size_t (*compressImages)(size_t charge) = nullptr;
    size_t (*imageCacheBytes)() = nullptr;
};

struct MemoryState {
    ReclaimStages stages;
    int memReclaimStage = 0;
    bool memNoReclaim = false;
    PagePhase pagePhase = PagePhase::idle;
    // Set by every allocation that fails after reclaim. The job driver aborts the job as soon as the running operator
    // or band has returned, so code that gets null only has to leave its own data sound.
    bool memFailed = false;
};

inline MemBudget memBudget;
inline MemoryState memoryState;

// Returns false when the pools cannot be had; small blocks then come from the heap.
bool mem_Init(const ReclaimStages& stages = {});
void mem_FreePools();
int mem_PoolSlotsInUse();

// Null for a size of 0 or when memory has run out. The block is aligned for any type and not cleared.
void* mem_Alloc(size_t size);
// For memory that the job can do without: a failure reclaims nothing and aborts nothing.
void* mem_TryAlloc(size_t size);
void* mem_AllocZeroed(size_t size);
void mem_Free(void* block);
inline void mem_FreeIfSet(void* block) { mem_Free(block); }
// Keeps the first `size` bytes of a block and gives the rest back; returns where the block now lies. A pool slot, and a
// block that the heap cannot make smaller, stay as they are.
void* mem_Shrink(void* block, size_t size);
size_t mem_BlockSize(const void* block);
void mem_Zero(void* buffer, size_t length);

// Books memory that its owner took from the process heap; a negative size gives it back.
inline void mem_Charge(int64_t size) { memBudget.used += size; }
// A block without header or trailer, which its owner gives back with free() and mem_Charge().
void* mem_AllocUnframed(size_t size);

// The product of sizes from the stream. An overflow gives a size that no allocation grants, and to which a header's
// size can still be added.
constexpr size_t mem_Product(size_t a, size_t b, size_t c = 1) {
    constexpr size_t tooLarge = SIZE_MAX / 4;
    size_t product = 0;
    const bool overflow = __builtin_mul_overflow(a, b, &product) || __builtin_mul_overflow(product, c, &product);
    return overflow || product > tooLarge ? tooLarge : product;
}

inline void* mem_AllocArray(size_t count) { return mem_Alloc(mem_Product(count, 16)); }
inline void mem_FreeArray(void* array) { mem_Free(array); }

// A value-initialised record, with `extra` uninitialised bytes behind it.
template <class T>
T* mem_New(size_t extra = 0) {
    void* block = mem_Alloc(sizeof(T) + extra);
    return block ? new (block) T() : nullptr;
}

template <class T>
void mem_Delete(T* record) {
    if (record) record->~T();
    mem_Free(record);
}

// Deletes a list of records linked through pNext.
template <class T>
void mem_DeleteChain(T* first) {
    while (first) mem_Delete(std::exchange(first, first->pNext));
}

}  // namespace vesk
