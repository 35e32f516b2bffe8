// A codec for the rows of a band, which gives each row as changes to the 16-bit words of the row before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vesk {

// Writes as many 32-bit words of each row as rowBytes asks for and `seed`, the work row, holds; outStride counts such
// words. Returns the number of rows decoded, which is less than `rows` after a failure: when a command leaves its row
// or the data, or a row leaves `out`.
size_t band_DecodeSeedRows(std::span<const uint8_t> data, std::span<uint32_t> out, size_t rowBytes, size_t rows,
                           std::span<uint32_t> seed, size_t outStride);

// Encodes the whole rows in `rows`, and notes the bytes that each takes as far as rowLengths has room. Returns the
// length of the block; 0 when it does not fit `out` or a row is too long for the format.
size_t band_EncodeSeedRows(std::span<const uint8_t> rows, size_t rowBytes, std::span<uint8_t> out,
                           std::span<size_t> rowLengths = {});

}  // namespace vesk
