// The LZRW1 block codec. A block starts with four bytes, the first of which tells a stored from a compressed block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vesk {

// The compressor looks at the size of its output once in 16 items.
constexpr size_t kLzrw1Slack = 34;

// Returns the length of the block; nothing unless the destination is kLzrw1Slack bytes longer than the source.
std::optional<size_t> lzrw1_Compress(std::span<const uint8_t> source, std::span<uint8_t> destination);

// Returns the number of bytes produced; nothing when an item leaves the block or the destination.
std::optional<size_t> lzrw1_Decompress(std::span<const uint8_t> block, std::span<uint8_t> destination);

}  // namespace vesk
