// A hash table that owns its records, for the searches that must not grow with the page.
#pragma once

#include <algorithm>
#include <cstdint>
#include <new>
#include <span>

#include "base/bytes.h"
#include "base/owners.h"

namespace vesk {

constexpr uint64_t hashWord(uint64_t hash, uint64_t word) {
    const uint64_t mixed = (hash ^ word) * 0x9E3779B97F4A7C15;
    return mixed ^ mixed >> 32;
}

inline uint64_t hashBytes(uint64_t hash, std::span<const uint8_t> bytes) {
    for (; bytes.size() >= 8; bytes = bytes.subspan(8)) hash = hashWord(hash, loadLittle<uint64_t>(bytes.data()));
    for (const uint8_t byte : bytes) hash = hashWord(hash, byte);
    return hash;
}

// Records of their own, each freed when it leaves the table.
template <class T>
struct SeparateRecords {
    T* make() { return mem_New<T>(); }
    void destroy(T* record) { mem_Delete(record); }
    void clear(std::span<T* const> buckets) {
        for (T* first : buckets) mem_DeleteChain(first);
    }
};

// Records packed in chunks in the order they came, and freed all together: for the many small records of a page, which
// one allocation serves by the hundred and which are freed, and also read, in the order they were made. The chunks
// grow from one of the smallest blocks, so that a page with few records takes no more than one record of its own
// would.
template <class T>
class ChunkedRecords {
public:
    T* make() {
        if (!last_ || last_->used == last_->capacity) {
            const uint32_t capacity = last_ ? std::min(2 * last_->capacity, kLargest) : kFirst;
            void* block = mem_Alloc(sizeof(Chunk) + capacity * sizeof(T));
            if (!block) return nullptr;
            Chunk* chunk = new (block) Chunk{nullptr, capacity, 0};
            (last_ ? last_->pNext : first_) = chunk;
            last_ = chunk;
        }
        return new (last_->records() + last_->used++) T();
    }
    void destroy(T* record) { *record = T(); }  // its room is freed with the rest
    void clear(std::span<T* const>) {
        for (Chunk* chunk = first_; chunk;) {
            for (T& record : std::span(chunk->records(), chunk->used)) record.~T();
            mem_Free(std::exchange(chunk, chunk->pNext));
        }
        *this = {};
    }

private:
    static constexpr uint32_t kFirst = 4, kLargest = 256;
    struct Chunk {
        Chunk* pNext;
        uint32_t capacity, used;
        T* records() { return reinterpret_cast<T*>(this + 1); }
    };
    static_assert(alignof(T) <= alignof(Chunk));
    Chunk *first_ = nullptr, *last_ = nullptr;
};

// T has the fields `hash` and `pNext`, which belong to the table. A record never moves.
template <class T, class Records = SeparateRecords<T>>
class HashIndex {
public:
    // The first record with this hash that `matches` accepts, in no particular order.
    template <class Matches>
    T* find(uint64_t hash, Matches&& matches) const {
        for (T* record = buckets_ ? bucket(hash) : nullptr; record; record = record->pNext) {
            if (record->hash == uint32_t(hash) && matches(*record)) return record;
        }
        return nullptr;
    }

    // Null when memory has run out.
    T* add(uint64_t hash, T value) {
        T* record = size_ < buckets_.size() || grow() ? records_.make() : nullptr;
        if (!record) return nullptr;
        *record = std::move(value);
        record->hash = uint32_t(hash);
        link(record);
        ++size_;
        return record;
    }

    void erase(T* record) {
        T** place = &bucket(record->hash);
        while (*place != record) place = &(*place)->pNext;
        *place = record->pNext;
        records_.destroy(record);
        --size_;
    }

    void clear() {
        records_.clear(buckets_.span());
        *this = {};
    }

    size_t size() const { return size_; }

private:
    static constexpr size_t kFirstBuckets = 16;  // a power of two

    T*& bucket(uint64_t hash) const { return buckets_[hash & (buckets_.size() - 1)]; }
    void link(T* record) { record->pNext = std::exchange(bucket(record->hash), record); }

    bool grow() {
        auto larger = Block<T*>::zeroed(std::max(kFirstBuckets, 2 * buckets_.size()));
        if (!larger) return false;
        for (T* record : std::exchange(buckets_, std::move(larger))) {
            while (record) link(std::exchange(record, record->pNext));
        }
        return true;
    }

    Block<T*> buckets_;
    size_t size_ = 0;
    Records records_;
};

}  // namespace vesk
