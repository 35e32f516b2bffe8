// The headers and the palette of a BMP file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk {

constexpr uint16_t kBmpSignature = 'B' | 'M' << 8;

#pragma pack(push, 1)

struct BmpFileHeader {
    uint16_t signature = kBmpSignature;
    uint32_t fileSize = 0;
    uint16_t reserved[2] = {};
    uint32_t pixelOffset = 0;
};

struct BmpInfoHeader {
    uint32_t headerSize = 40;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t xResolution = 0;
    int32_t yResolution = 0;
    uint32_t coloursUsed = 0;
    uint32_t coloursImportant = 0;
};

struct BmpHeaders {
    BmpFileHeader file;
    BmpInfoHeader info;
};

#pragma pack(pop)

using BmpColour = uint32_t;  // 0xRRGGBB, which a file holds as B, G, R, 0

static_assert(sizeof(BmpFileHeader) == 14 && sizeof(BmpInfoHeader) == 40 && sizeof(BmpHeaders) == 54);

constexpr size_t bmpStride(int bitCount, int width) { return (size_t(bitCount) * width + 31) / 32 * 4; }
constexpr size_t bmpImageSize(const BmpInfoHeader& info) { return bmpStride(info.bitCount, info.width) * info.height; }

constexpr BmpHeaders bmpHeaders(const BmpInfoHeader& info, size_t paletteEntries) {
    const size_t pixelOffset = sizeof(BmpHeaders) + paletteEntries * sizeof(BmpColour);
    return {{.fileSize = uint32_t(pixelOffset + bmpImageSize(info)), .pixelOffset = uint32_t(pixelOffset)}, info};
}

}  // namespace vesk
