// The reader of the data that follows an operator. When the input ends, every step fails without recording an error.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "base/error.h"

namespace vesk {

// Reads the tag and the announced length. Another tag is MissingData in the given subsystem.
std::optional<uint32_t> kernel_ReadDataLength(Subsystem badTagIn = Subsystem::kernel);

// MissingData or ExtraData unless the two agree.
int kernel_CheckDataLength(uint64_t announced, uint64_t expected, Subsystem subsystem);
// DataSourceNotOpened unless one is open.
int kernel_CheckDataSource(Subsystem subsystem);

// Stops at the end of the input, however long the destination is.
bool kernel_ReadData(std::span<uint8_t> destination);
// The next `length` bytes in a block of their own; empty at the end of the input and after InsufficientMemory.
Block<uint8_t> kernel_ReadDataBlock(size_t length, Subsystem outOfMemoryIn = Subsystem::kernel);

// Exchanges the bytes of every 16-bit value; an odd last byte stays.
void vector_SwapBytePairs(std::span<uint8_t> bytes);
// Reads 16-bit values in the byte order of the data source and leaves them little-endian.
bool kernel_ReadDataWords(std::span<uint8_t> destination);

}  // namespace vesk
