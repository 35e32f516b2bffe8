// A row length, and then any bytes: as a seed-row block, and as rows that have to survive the round trip.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "raster/seed_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vesk;
    if (size < 2) return 0;
    const size_t rowBytes = 1 + data[0] + data[1] % 8 * 256;
    const std::span input(data + 2, size - 2);
    const size_t rows = input.size() / rowBytes;
    std::vector<uint32_t> seed((rowBytes + 3) / 4), out(seed.size() * rows);
    band_DecodeSeedRows(input, out, rowBytes, rows + 1, seed, seed.size());

    std::vector<uint8_t> block(8 * input.size());
    block.resize(band_EncodeSeedRows(input, rowBytes, block));
    if (band_DecodeSeedRows(block, out, rowBytes, rows, seed, seed.size()) != rows) std::abort();
    for (size_t row = 0; row < rows; ++row) {
        if (std::memcmp(&out[row * seed.size()], &input[row * rowBytes], rowBytes) != 0) std::abort();
    }
    return 0;
}
