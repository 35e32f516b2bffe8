// A hash table that owns its records, for the searches that must not grow with the page.
#pragma once

#include <cstdint>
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

// T has the fields `hash` and `pNext`, which belong to the table. A record never moves.
template <class T>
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
        T* record = size_ < buckets_.size() || grow() ? mem_New<T>() : nullptr;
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
        mem_Delete(record);
        --size_;
    }

    void clear() {
        for (T* first : buckets_) mem_DeleteChain(first);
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
};

}  // namespace vesk
