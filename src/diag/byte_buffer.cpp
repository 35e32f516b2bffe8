#include "diag/byte_buffer.h"

#include <algorithm>
#include <cstring>

namespace vesk {
namespace {

// Moves the position over as many of `count` bytes as there are, and returns them.
std::span<uint8_t> advance(ByteBuffer& buffer, size_t count) {
    const std::span<uint8_t> rest = jpeg_BufRest(buffer);
    count = std::min(count, rest.size());
    buffer.pos += int32_t(count);
    return rest.first(count);
}

int64_t soughtPosition(const ByteBuffer& buffer, int64_t value, SeekOrigin origin) {
    switch (origin) {
        case SeekOrigin::start: return value;
        case SeekOrigin::current: return buffer.pos + value;
        case SeekOrigin::backFromEnd: return buffer.capacity - value;
    }
    return buffer.pos;
}

}  // namespace

HeapBytes jpeg_AllocFilled(size_t size, uint8_t value) {
    HeapBytes bytes(static_cast<uint8_t*>(jpeg_Alloc(size)));
    if (bytes) std::memset(bytes.get(), value, size);
    return bytes;
}

ByteBuffer jpeg_BufBorrow(std::span<uint8_t> area) {
    return {area.data(), 0, int32_t(std::min<size_t>(area.size(), INT32_MAX))};
}

bool jpeg_BufCreate(ByteBuffer& buffer, int32_t capacity) {
    jpeg_BufFree(&buffer);
    jpeg_BufRewind(buffer);
    if (capacity > 0) buffer.data = static_cast<uint8_t*>(jpeg_Alloc(capacity));
    if (buffer.data) buffer.capacity = capacity;
    return buffer.capacity == capacity;
}

void jpeg_BufFree(ByteBuffer* buffer) {
    if (!buffer) return;
    jpeg_Free(buffer->data);
    buffer->data = nullptr;
    buffer->capacity = 0;
}

int32_t jpeg_BufSeek(ByteBuffer* buffer, int32_t value, SeekOrigin origin) {
    if (!buffer) return -1;
    buffer->pos = int32_t(std::clamp<int64_t>(soughtPosition(*buffer, value, origin), INT32_MIN, INT32_MAX));
    return buffer->pos;
}

std::span<uint8_t> jpeg_BufRest(const ByteBuffer& buffer) {
    const bool inside = buffer.pos >= 0 && buffer.pos <= buffer.capacity;
    return {buffer.data + (inside ? buffer.pos : buffer.capacity), buffer.data + buffer.capacity};
}

uint8_t* jpeg_BufWrite(ByteBuffer& buffer, const void* source, size_t count) {
    const std::span<uint8_t> place = advance(buffer, count);
    std::copy_n(static_cast<const uint8_t*>(source), place.size(), place.begin());
    return place.data();
}

size_t jpeg_BufRead(ByteBuffer& buffer, void* destination, size_t count) {
    const std::span<uint8_t> bytes = advance(buffer, count);
    std::ranges::copy(bytes, static_cast<uint8_t*>(destination));
    return bytes.size();
}

void jpeg_SwapBytes16(std::span<uint16_t> words) {
    for (uint16_t& word : words) word = uint16_t(word << 8 | word >> 8);
}

}  // namespace vesk
