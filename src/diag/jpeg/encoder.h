// The steps of the baseline JPEG encoder, and the context that they share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "diag/byte_buffer.h"
#include "diag/jpeg/dct.h"
#include "diag/jpeg/format.h"
#include "diag/jpeg/standard_tables.h"

namespace vesk {

struct JpegSettings {
    uint16_t quality = 1;          // 1 is the finest, 32 gives the standard tables, 0 counts as 1
    int32_t sampling = 1;          // 2: luminance has 2 x 2 samples to one of chrominance, else 2 x 1
    uint16_t restartInterval = 0;  // in MCUs
};

// A quantised block in zigzag order.
struct CodedBlock {
    int component;
    DctBlock values;
};

struct JpegEncoder {
    ByteBuffer* output = nullptr;
    bool cutOff = false;  // the output has dropped bytes

    JpegFrame frame;
    McuGeometry mcu;
    int tablesUsed = 0;
    std::array<QuantTable, kStandardTables> quantTables{};

    HeapBytes planes;       // one strip of each component
    size_t planeWidth = 0;  // whole MCUs

    std::array<int32_t, kJpegComponents> lastDc{};
    int restartInterval = 0;
    int restartsToGo = 0;
    int restartNumber = 0;
    uint32_t pendingBits = 0;  // in the lowest `pendingCount` bits
    int pendingCount = 0;
};

// Takes sizes of 1 to 65535 and 1 or 3 components. False when memory has run out.
bool jpeg_SetupEncoder(JpegEncoder& encoder, const JpegSettings& settings, int width, int height, int componentCount);
void jpeg_WriteHeaders(JpegEncoder& encoder);
// A strip is one row of MCUs, of which `realRows` lie in the image. The last strip closes the stream.
void jpeg_EncodeStrip(JpegEncoder& encoder, const uint8_t* rows, int realRows, size_t stride, bool last);
void jpeg_EncodeMcuHuffman(JpegEncoder& encoder, std::span<const CodedBlock> blocks);

void jpeg_EmitByte(JpegEncoder& encoder, int byte);
void jpeg_EmitMarker(JpegEncoder& encoder, JpegMarker marker);
// Writes the lowest `size` bits of the code, at most 16, into the scan.
void jpeg_EmitBits(JpegEncoder& encoder, uint32_t code, int size);
void jpeg_EmitRestart(JpegEncoder& encoder);
void jpeg_EmitEndOfImage(JpegEncoder& encoder);

}  // namespace vesk
