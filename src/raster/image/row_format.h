// The rows of an image or a raster pattern: their colour format, its checks, and their expansion to whole bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk {

enum class ColorDepth : uint8_t { oneBit, fourBits, eightBits };

struct RowFormat {
    int width = 0;
    bool indexed = false;
    ColorDepth colorDepth = ColorDepth::eightBits;
    int bytesPerPixel = 1;  // of an expanded pixel and of a palette entry: 1 grey, 3 colour

    int bitsPerSample() const { return colorDepth == ColorDepth::oneBit ? 1 : 4 * int(colorDepth); }
    size_t samplesPerPixel() const { return indexed ? 1 : size_t(bytesPerPixel); }
    size_t sourceRowBytes() const { return size_t(width * bitsPerSample() + 7) / 8; }  // at one sample per pixel
    size_t dataRowBytes() const { return sourceRowBytes() * samplesPerPixel(); }       // without padding
    size_t pixelRowBytes() const { return size_t(width * bytesPerPixel); }
    bool needsExpansion() const { return indexed || colorDepth != ColorDepth::eightBits; }
};

// Each of these returns 1, or 0 after recording the error.

// Takes the operator's ColorMapping, ColorDepth and SourceWidth; refuses an unknown mapping or depth.
int img_TakeRowFormat(RowFormat& format);
// Refuses a zero in SourceWidth, SourceHeight or DestinationSize.
int img_CheckSizes();
// Sets bytesPerPixel by the colour space, and refuses the spaces and depths that have no raster form.
int img_TestColour(RowFormat& format);
// An indexed format needs the palette colour space, and one palette entry for each value of its depth.
int img_CheckPaletteSpace(const RowFormat& format);
int img_CheckPaletteSize(const RowFormat& format);

// Turns rows that lie `stride` apart into consecutive rows of pixelRowBytes. Only indexed formats read the palette.
void img_ExpandRows(const RowFormat& format, const uint8_t* palette, const uint8_t* in, size_t stride, int rows,
                    uint8_t* out);
// The rows may move down within one block.
void img_CopyRows(int count, uint8_t* destination, const uint8_t* source, size_t sourceStride, size_t rowBytes);

}  // namespace vesk
