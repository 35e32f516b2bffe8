#include "diag/jpeg/compress.h"

#include <algorithm>

#include "diag/bmp_format.h"

namespace vesk {
namespace {

struct SourceImage {
    uint16_t width, height;
    int componentCount;
    size_t stride;
    std::span<const uint8_t> pixels;
};

// Where the pixels run short, a strip keeps the rows of the strip before.
void encodeStrips(JpegEncoder& encoder, SourceImage image, std::span<uint8_t> strip) {
    for (int left = image.height; left > 0 && !encoder.cutOff; left -= encoder.mcu.height()) {
        const size_t count = std::min(strip.size(), image.pixels.size());
        std::ranges::copy(image.pixels.first(count), strip.begin());
        image.pixels = image.pixels.subspan(count);
        const int realRows = std::min(left, encoder.mcu.height());
        jpeg_EncodeStrip(encoder, strip.data(), realRows, image.stride, realRows == left);
    }
}

CompressResult compress(ByteBuffer& output, const SourceImage& image) {
    if (image.width == 0 || image.height == 0) return CompressResult::badHeader;
    JpegEncoder encoder = {.output = &output};
    if (!jpeg_SetupEncoder(encoder, jpegSettings, image.width, image.height, image.componentCount)) {
        return CompressResult::outOfMemory;
    }
    const size_t stripBytes = image.stride * encoder.mcu.height();
    const HeapBytes strip = jpeg_AllocFilled(stripBytes);
    if (!strip) return CompressResult::outOfMemory;

    jpeg_WriteHeaders(encoder);
    encodeStrips(encoder, image, {strip.get(), stripBytes});
    return encoder.cutOff ? CompressResult::cutOff : CompressResult::ok;
}

}  // namespace

CompressResult jpeg_CompressBmp(ByteBuffer& output, ByteBuffer& header, ByteBuffer& pixels) {
    jpeg_BufRewind(header);
    jpeg_BufRewind(pixels);
    BmpHeaders headers;
    if (jpeg_BufRead(header, &headers, sizeof headers) != sizeof headers) return CompressResult::badHeader;
    const int bits = headers.info.bitCount;
    if (headers.file.signature != kBmpSignature || (bits != 8 && bits != 24)) return CompressResult::badHeader;

    const auto width = uint16_t(headers.info.width);
    const auto height = uint16_t(headers.info.height);
    return compress(output, {width, height, bits / kJpegSampleBits, bmpStride(bits, width), jpeg_BufRest(pixels)});
}

size_t jpeg_CompressRgb(std::span<uint8_t> area, const uint8_t* pixels, uint16_t width, uint16_t height,
                        uint16_t quality) {
    jpegSettings.quality = quality;
    ByteBuffer output = jpeg_BufBorrow(area);
    const size_t stride = size_t(width) * kJpegComponents;
    const SourceImage image = {width, height, kJpegComponents, stride, {pixels, stride * height}};
    return compress(output, image) == CompressResult::ok ? output.pos : 0;
}

}  // namespace vesk
