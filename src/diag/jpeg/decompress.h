// A JPEG stream decoded into the headers and the rows of a BMP image.
#pragma once

#include <cstdint>
#include <span>

#include "diag/byte_buffer.h"
#include "diag/jpeg/decoder.h"

namespace vesk {

// The result of the last jpeg_DecompressToBmp.
struct DecodedBmp {
    ByteBuffer header;  // file header, information header and, for a grey image, the palette
    ByteBuffer pixels;  // rows of grey bytes or of R, G, B, from the top down
    bool ownsPixels = false;
};

inline DecodedBmp decodedBmp;

// Decodes from the input's position into `area`, which cuts the rows off at its end, or without an area into memory of
// its own. An image for which there is no memory is refused.
JpegResult jpeg_DecompressToBmp(ByteBuffer& input, std::span<uint8_t> area = {});

// Frees what the last decoding left behind.
void jpeg_FreeDecodeTables();

}  // namespace vesk
