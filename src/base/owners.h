// Three small owners of job memory. All must be empty when the job ends, before the pools go.
#pragma once

#include <algorithm>
#include <span>
#include <type_traits>
#include <utility>

#include "base/memory.h"

namespace vesk {

// A block of plain elements with one owner. It tests false when the allocation failed or the count was 0.
template <class T>
class Block {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    Block() = default;
    Block(Block&& other) noexcept { swap(other); }
    Block& operator=(Block other) noexcept {
        swap(other);
        return *this;
    }
    ~Block() { mem_Free(data_); }

    static Block allocate(size_t count) { return {mem_Alloc(mem_Product(count, sizeof(T))), count}; }
    static Block zeroed(size_t count) { return {mem_AllocZeroed(mem_Product(count, sizeof(T))), count}; }
    static Block tryAllocate(size_t count) { return {mem_TryAlloc(mem_Product(count, sizeof(T))), count}; }
    static Block copyOf(std::span<const T> elements) {
        Block copy = allocate(elements.size());
        if (copy) std::ranges::copy(elements, copy.data_);
        return copy;
    }

    // Keeps the first `count` elements and gives the memory of the others back, where the heap can.
    void shrink(size_t count) {
        if (count >= size_) return;
        data_ = static_cast<T*>(mem_Shrink(data_, count * sizeof(T)));
        size_ = count;
    }

    explicit operator bool() const { return data_ != nullptr; }
    T* data() const { return data_; }
    size_t size() const { return size_; }
    T* begin() const { return data_; }
    T* end() const { return data_ + size_; }
    T& operator[](size_t index) const { return data_[index]; }
    std::span<T> span() const { return {data_, size_}; }

private:
    Block(void* data, size_t count) : data_(static_cast<T*>(data)), size_(data ? count : 0) {}
    void swap(Block& other) {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
    }

    T* data_ = nullptr;
    size_t size_ = 0;
};

// A block that grows at its end.
template <class T>
class Array {
public:
    [[nodiscard]] bool reserve(size_t count) {
        if (count <= block_.size()) return true;
        Block<T> larger = Block<T>::allocate(std::max(count, 2 * block_.size()));
        if (!larger) return false;
        std::copy(begin(), end(), larger.begin());
        block_ = std::move(larger);
        return true;
    }
    [[nodiscard]] bool push(const T& element) {
        if (size_ == block_.size() && !reserve(std::max(size_ + 1, kFirstCount))) return false;
        block_[size_++] = element;
        return true;
    }
    void truncate(size_t count) { size_ = std::min(size_, count); }
    // Gives back the room beyond the elements where it is more than they take, without taking any on the way.
    void shrinkIfLoose() {
        if (block_.size() <= 2 * size_ + kFirstCount) return;
        if (size_ == 0) block_ = {};
        block_.shrink(size_);
    }

    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    size_t capacity() const { return block_.size(); }
    T* begin() const { return block_.data(); }
    T* end() const { return begin() + size_; }
    T& operator[](size_t index) const { return block_[index]; }
    T& back() const { return block_[size_ - 1]; }
    std::span<T> span() const { return {begin(), size_}; }

private:
    static constexpr size_t kFirstCount = 512 / sizeof(T);  // one pool slot

    Block<T> block_;
    size_t size_ = 0;
};

// A record with a share count, which the last holder frees. This is what lets PushGS save a level by plain copies.
template <class T>
class Shared {
public:
    Shared() = default;
    Shared(const Shared& other) : counted_(other.counted_) {
        if (counted_) ++counted_->shareCount;
    }
    Shared(Shared&& other) noexcept : counted_(std::exchange(other.counted_, nullptr)) {}
    Shared& operator=(Shared other) noexcept {
        std::swap(counted_, other.counted_);
        return *this;
    }
    ~Shared() {
        if (counted_ && counted_->shareCount-- == 0) mem_Delete(counted_);
    }

    // Tests false when memory has run out.
    static Shared make() {
        Shared made;
        made.counted_ = mem_New<Counted>();
        return made;
    }

    explicit operator bool() const { return counted_ != nullptr; }
    bool operator==(const Shared&) const = default;
    T* get() const { return counted_ ? &counted_->record : nullptr; }
    T* operator->() const { return &counted_->record; }
    T& operator*() const { return counted_->record; }
    bool isShared() const { return counted_ && counted_->shareCount > 0; }
    size_t holders() const { return counted_ ? counted_->shareCount + 1 : 0; }

private:
    struct Counted {
        size_t shareCount;  // holders beyond the first
        T record;
    };

    Counted* counted_ = nullptr;
};

}  // namespace vesk
