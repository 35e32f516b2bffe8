// Any bytes as a JPEG stream.
#include <cstdlib>
#include <vector>

#include "diag/jpeg/decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vesk;
    JpegDecoder decoder;
    jpeg_InitDecoder(decoder, {data, size});
    if (jpeg_ReadMarkers(decoder) != JpegResult::ok) return 0;

    // Two bits make a block, which covers at most 32 x 32 pixels together with two others.
    const size_t stride = size_t(decoder.frame.width) * decoder.frame.componentCount;
    const size_t imageBytes = stride * decoder.frame.height;
    if (imageBytes > size * 4 * 32 * 32) std::abort();

    // Every other length of input gets rows that end too early.
    std::vector<uint8_t> rows(size % 2 ? imageBytes : imageBytes / 3);
    jpeg_DecodeRows(decoder, rows, stride);
    return 0;
}
