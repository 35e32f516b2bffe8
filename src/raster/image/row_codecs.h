// The run-length and delta-row codes in which rows arrive. No decoder reads or writes outside what it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vesk {

// The number of bytes that PackBits data yields.
size_t img_PackBitsLength(std::span<const uint8_t> in);
// Fills `out` with the decoded bytes from index `first` on, as far as the data goes; returns how many it wrote.
size_t img_DecodePackBits(std::span<const uint8_t> in, size_t first, std::span<uint8_t> out);

// True when DeltaRow data holds the commands of that many rows.
bool img_HoldsDeltaRows(std::span<const uint8_t> in, int rows);
// Writes rows of the seed row's length and leaves the last of them in it. False when the data is cut short.
bool img_DecodeDeltaRow(std::span<const uint8_t> in, int rows, std::span<uint8_t> seedRow, uint8_t* out);

// A pair (count, byte) gives count + 1 copies. Returns how many bytes it wrote.
size_t img_ExpandRunPairs(std::span<const uint8_t> in, std::span<uint8_t> out);

}  // namespace vesk
