// Any bytes as an LZRW1 block, and as a source that has to survive the round trip.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "diag/lzrw1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vesk;
    const std::span input(data, size);
    std::vector<uint8_t> expanded(size);
    if (lzrw1_Decompress(input, expanded) > size) std::abort();

    std::vector<uint8_t> block(size + kLzrw1Slack);
    block.resize(lzrw1_Compress(input, block).value());
    if (lzrw1_Decompress(block, expanded) != size || !std::ranges::equal(expanded, input)) std::abort();
    return 0;
}
