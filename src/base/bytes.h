// Integers at unaligned addresses, in either byte order.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace vesk {

static_assert(std::endian::native == std::endian::little);

template <class T>
T loadLittle(const void* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <class T>
void storeLittle(void* bytes, T value) {
    std::memcpy(bytes, &value, sizeof value);
}

constexpr uint16_t loadBig16(const uint8_t* bytes) { return uint16_t(bytes[0] << 8 | bytes[1]); }
constexpr uint32_t loadBig32(const uint8_t* bytes) { return uint32_t(loadBig16(bytes)) << 16 | loadBig16(bytes + 2); }

}  // namespace vesk
