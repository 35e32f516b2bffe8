// A BMP image or plain RGB pixels encoded as a JFIF stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "diag/byte_buffer.h"
#include "diag/jpeg/encoder.h"

namespace vesk {

enum class CompressResult { ok = 0, badHeader = 1, cutOff = 2, outOfMemory = 3 };

inline JpegSettings jpegSettings;

// Appends the stream to the output. The header holds the two BMP headers of an image of 8 or 24 bits, and the pixels
// hold its rows from the top down, as grey bytes or as R, G, B.
CompressResult jpeg_CompressBmp(ByteBuffer& output, ByteBuffer& header, ByteBuffer& pixels);

// The rows are not padded. Returns the length of the stream, or 0 after any failure. The quality stays in the settings.
size_t jpeg_CompressRgb(std::span<uint8_t> area, const uint8_t* pixels, uint16_t width, uint16_t height,
                        uint16_t quality);

}  // namespace vesk
