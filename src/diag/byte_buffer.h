// The fixed-capacity byte stream of the JPEG codec and the dumps, and their memory, which is not the job's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace vesk {

inline void* jpeg_Alloc(size_t size) { return std::malloc(size); }
inline void jpeg_Free(void* block) { std::free(block); }

struct HeapDeleter {
    void operator()(void* block) const { jpeg_Free(block); }
};

using HeapBytes = std::unique_ptr<uint8_t[], HeapDeleter>;

// Null when memory has run out.
HeapBytes jpeg_AllocFilled(size_t size, uint8_t value = 0);

// The position may be anywhere; outside the data nothing is read or written.
struct ByteBuffer {
    uint8_t* data = nullptr;
    int32_t pos = 0;
    int32_t capacity = 0;
};

enum class SeekOrigin { start, current, backFromEnd };

// A buffer over the caller's memory; it must not be given to jpeg_BufCreate or jpeg_BufFree.
ByteBuffer jpeg_BufBorrow(std::span<uint8_t> area);
// When memory has run out the result is false and the capacity 0.
bool jpeg_BufCreate(ByteBuffer& buffer, int32_t capacity);
void jpeg_BufFree(ByteBuffer* buffer);

inline void jpeg_BufRewind(ByteBuffer& buffer) { buffer.pos = 0; }
// Returns the new position, or -1 without a buffer.
int32_t jpeg_BufSeek(ByteBuffer* buffer, int32_t value, SeekOrigin origin);
// The bytes from the position to the capacity.
std::span<uint8_t> jpeg_BufRest(const ByteBuffer& buffer);

// Both copy no more than the rest of the buffer. The first returns where it wrote, the second how much it read.
uint8_t* jpeg_BufWrite(ByteBuffer& buffer, const void* source, size_t count);
size_t jpeg_BufRead(ByteBuffer& buffer, void* destination, size_t count);

void jpeg_SwapBytes16(std::span<uint16_t> words);

constexpr uint16_t jpeg_RoundUp(uint16_t value, uint16_t step) {
    return step == 0 ? value : uint16_t((value + step - 1) / step * step);
}

}  // namespace vesk
