// The baseline JPEG decoder: first the headers, then the rows. Neither step allocates or keeps anything.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "diag/jpeg/format.h"
#include "diag/jpeg/scan_bits.h"

namespace vesk {

enum class JpegResult { ok = 0, notJpeg = 1, refused = 2, corrupt = 3 };

struct JfifDensity {
    uint8_t units = 0;
    uint16_t x = 1;
    uint16_t y = 1;
};

// About 20 KB, meant for the stack. It points into the stream, which must outlive it.
struct JpegDecoder {
    JpegFrame frame;
    JfifDensity density;
    int restartInterval = 0;
    std::array<std::optional<QuantTable>, kJpegTables> quantTables;
    std::array<HuffmanDecodeTable, kJpegTables> dcTables;
    std::array<HuffmanDecodeTable, kJpegTables> acTables;
    std::span<const uint8_t> input;  // what has not been read yet
};

void jpeg_InitDecoder(JpegDecoder& decoder, std::span<const uint8_t> stream);

// Reads from SOI up to the scan's data. After `ok`, decoder.frame holds the size and the component count (1 or 3), and
// the stream is long enough for such a frame, so that the memory for its rows is bounded by the data received.
JpegResult jpeg_ReadMarkers(JpegDecoder& decoder);

// Needs an `ok` from jpeg_ReadMarkers. Row y, of grey bytes or of R, G, B, goes to rows[y * stride]. The bytes between
// rows are left alone, and what lies beyond `rows` is dropped. After `corrupt` only some of the rows are written.
JpegResult jpeg_DecodeRows(JpegDecoder& decoder, std::span<uint8_t> rows, size_t stride);

}  // namespace vesk
