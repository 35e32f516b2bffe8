/*
 * Decodes one JPEG at a time into the shared decodedBmp, which the next decoding or
 * jpeg_FreeDecodeTables empties again. The markers are read first, because the frame's size and
 * component count determine the BMP headers and the pixel memory. The rows are decoded last,
 * straight into that memory, and the input's position then moves behind what the decoder has used.
 */
#include "diag/jpeg/decompress.h"

#include <algorithm>

#include "base/rgb.h"
#include "diag/bmp_format.h"

namespace vesk {
namespace {

BmpInfoHeader infoHeaderOf(const JpegFrame& frame) {
    BmpInfoHeader info = {.width = frame.width,
                          .height = frame.height,
                          .bitCount = uint16_t(kJpegSampleBits * frame.componentCount),
                          .coloursUsed = frame.componentCount == 1 ? 256u : 0u};
    // The cast can drop high bits, so jpeg_DecompressToBmp tests the full size before it uses this
    // one.
    info.imageSize = uint32_t(bmpImageSize(info));
    return info;
}

bool buildHeader(const BmpInfoHeader& info) {
    const BmpHeaders headers = bmpHeaders(info, info.coloursUsed);
    if (!jpeg_BufCreate(decodedBmp.header, headers.file.pixelOffset)) return false;
    jpeg_BufWrite(decodedBmp.header, &headers, sizeof headers);
    for (uint32_t level = 0; level < info.coloursUsed; ++level) {
        const BmpColour grey = band_GreyRamp(uint8_t(level));
        jpeg_BufWrite(decodedBmp.header, &grey, sizeof grey);
    }
    return true;
}

// The row padding, and the rows that a corrupt scan does not reach, stay zero.
bool preparePixels(int32_t imageSize, std::span<uint8_t> area) {
    ByteBuffer& pixels = decodedBmp.pixels;
    // jpeg_FreeDecodeTables goes by this flag. An empty area whose pointer is not null still
    // counts as the caller's.
    decodedBmp.ownsPixels = area.data() == nullptr;
    if (!decodedBmp.ownsPixels) {
        pixels = jpeg_BufBorrow(area);
    } else if (!jpeg_BufCreate(pixels, imageSize)) {
        return false;
    }
    // The position marks the end of the usable rows: an image of 3000 bytes in an area of 1000
    // gets 1000.
    pixels.pos = std::min(imageSize, pixels.capacity);
    std::fill_n(pixels.data, pixels.pos, 0);
    return true;
}

}  // namespace

JpegResult jpeg_DecompressToBmp(ByteBuffer& input, std::span<uint8_t> area) {
    jpeg_FreeDecodeTables();
    JpegDecoder decoder;
    jpeg_InitDecoder(decoder, jpeg_BufRest(input));
    if (const JpegResult result = jpeg_ReadMarkers(decoder); result != JpegResult::ok) return result;

    const BmpInfoHeader info = infoHeaderOf(decoder.frame);
    if (bmpImageSize(info) > INT32_MAX || !buildHeader(info) || !preparePixels(info.imageSize, area)) {
        return JpegResult::refused;
    }
    const std::span rows(decodedBmp.pixels.data, decodedBmp.pixels.pos);
    const JpegResult result = jpeg_DecodeRows(decoder, rows, bmpStride(info.bitCount, info.width));
    // The decoder's input is a view of the buffer's tail, so the size of what is left of it,
    // counted back from the end, gives the new position. This also happens when the rows did not
    // decode well.
    jpeg_BufSeek(&input, int32_t(decoder.input.size()), SeekOrigin::backFromEnd);
    return result;
}

void jpeg_FreeDecodeTables() {
    jpeg_BufFree(&decodedBmp.header);
    if (decodedBmp.ownsPixels) jpeg_BufFree(&decodedBmp.pixels);
    // Clearing the flag and the pointers keeps a second call from freeing the same pixels again.
    decodedBmp = {};
}

}  // namespace vesk
