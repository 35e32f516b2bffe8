/*
 * Turns the operator's attributes into a RowFormat, and packed rows of that format into rows of
 * whole bytes. img_TakeRowFormat has to run first, since it assigns the whole format and so puts
 * bytesPerPixel back to 1; img_TestColour then sets the real value, on which img_CheckPaletteSize
 * and the expansion depend. img_ExpandRows copies direct eight-bit rows and sends the rest through
 * a table, which is the palette or a fixed grey ramp. The expander is picked by depth and entry
 * size, so its inner loops work with constants.
 */
#include "raster/image/row_format.h"

#include <array>
#include <cstring>

#include "base/attributes.h"
#include "raster/color/color_state.h"

namespace vesk {
namespace {

constexpr uint8_t kUnsupportedColourDetail = 27;
constexpr uint8_t kCalibratedSpaceDetail = 121;

// Direct greys of one and four bits expand through these as through a palette.
constexpr uint8_t kOneBitGreys[] = {0, 255};
// Level n becomes 16n + 15, so 1 gives 31 and 15 gives 255; level 0 is left out of the loop to
// stay black.
constexpr auto kFourBitGreys = [] {
    std::array<uint8_t, 16> greys{};
    for (size_t n = 1; n < greys.size(); ++n) greys[n] = uint8_t(16 * n + 15);
    return greys;
}();

template <size_t kBits, size_t kEntryBytes>
void expandRow(const uint8_t* table, const uint8_t* in, size_t width, uint8_t* out) {
    constexpr size_t perByte = 8 / kBits;
    const auto expandByte = [&](size_t byte, size_t count) {
        for (size_t i = 1; i <= count; ++i, out += kEntryBytes) {
            // The leftmost pixel sits in the highest bits. At four bits the byte 0xA5 is shifted
            // by 4 and then by 0, which gives the entries 10 and 5.
            const size_t index = byte >> (8 - i * kBits) & ((1 << kBits) - 1);
            std::memcpy(out, table + index * kEntryBytes, kEntryBytes);
        }
    };
    for (; width >= perByte; width -= perByte) expandByte(*in++, perByte);
    // A last byte that is partly used yields the remaining pixels alone, so padding bits are
    // ignored and `out` is not overrun. At width 0 the input is not read.
    if (width > 0) expandByte(*in, width);
}

// What each byte of the rows expands to, for rows that have many more pixels than it takes to work that out.
template <size_t kBits, size_t kEntryBytes>
void expandRowsByByte(const uint8_t* table, const uint8_t* in, size_t stride, size_t rows, size_t width,
                      size_t rowBytes, uint8_t* out) {
    constexpr size_t perByte = 8 / kBits, byteBytes = perByte * kEntryBytes;
    // The largest case is one bit in colour: 8 pixels of 3 bytes for each of 256 values, 6144
    // bytes on the stack.
    std::array<uint8_t, 256 * byteBytes> bytes;
    for (size_t byte = 0; byte < 256; ++byte) {
        const uint8_t from = uint8_t(byte);
        expandRow<kBits, kEntryBytes>(table, &from, perByte, &bytes[byte * byteBytes]);
    }
    for (size_t row = 0; row < rows; ++row, in += stride, out += rowBytes) {
        // Whole bytes are copied from the table, and the pixels left over are expanded singly,
        // because a full entry would write past the end of the row. Twelve one-bit pixels take one
        // entry and then 4 single pixels.
        size_t at = 0;
        for (; at < width / perByte; ++at) std::memcpy(out + at * byteBytes, &bytes[in[at] * byteBytes], byteBytes);
        expandRow<kBits, kEntryBytes>(table, in + at, width % perByte, out + at * byteBytes);
    }
}

template <size_t kBits, size_t kEntryBytes>
void expandRows(const uint8_t* table, const uint8_t* in, size_t stride, size_t rows, size_t width, size_t rowBytes,
                uint8_t* out) {
    if constexpr (kBits < 8) {
        // Filling the table expands 2048 pixels at one bit and 512 at four, so it is left to jobs
        // of at least 4096 pixels.
        if (rows * width >= 4096)
            return expandRowsByByte<kBits, kEntryBytes>(table, in, stride, rows, width, rowBytes, out);
    }
    for (size_t row = 0; row < rows; ++row) {
        expandRow<kBits, kEntryBytes>(table, in + row * stride, width, out + row * rowBytes);
    }
}

using RowsExpander = void (*)(const uint8_t*, const uint8_t*, size_t, size_t, size_t, size_t, uint8_t*);

// By depth; grey, then colour.
constexpr RowsExpander kExpanders[3][2] = {
    {expandRows<1, 1>, expandRows<1, 3>}, {expandRows<4, 1>, expandRows<4, 3>}, {expandRows<8, 1>, expandRows<8, 3>}};

}  // namespace

int img_TakeRowFormat(RowFormat& format) {
    const uint32_t mapping = kernel_Unsigned(AttributeId::ColorMapping);
    const uint32_t depth = kernel_Unsigned(AttributeId::ColorDepth);
    // The depth is compared as a number before it is cast, so no value outside the enumerators
    // gets into the format.
    if (mapping > 1 || depth > uint32_t(ColorDepth::eightBits)) {
        return error_Set(Error::IllegalAttributeValue, Subsystem::image);
    }
    format = {kernel_Signed(AttributeId::SourceWidth), mapping == 1, ColorDepth(depth)};
    return 1;
}

int img_CheckSizes() {
    const PixelPoint destination = kernel_IntegerXy(AttributeId::DestinationSize);
    const bool anyZero = destination.x == 0 || destination.y == 0 || kernel_Unsigned(AttributeId::SourceWidth) == 0 ||
                         kernel_Unsigned(AttributeId::SourceHeight) == 0;
    return anyZero ? error_Set(Error::IllegalAttributeValue, Subsystem::image) : 1;
}

int img_TestColour(RowFormat& format) {
    const ColorSpace space = colorState.effectiveSpace();
    // A calibrated space is refused when it was set explicitly; otherwise it goes on as a colour
    // space with three bytes per pixel.
    if (space == ColorSpace::calibrated && colorState.colorSpaceExplicit) {
        return error_SetDetailed(Error::InternalError, Subsystem::kernel, kCalibratedSpaceDetail);
    }
    const bool colour = space != ColorSpace::grey;
    // Direct colour has to come in eight bits per sample, while indexed pixels may have fewer bits
    // because the palette supplies the colour.
    if (space == ColorSpace::percent || (colour && !format.indexed && format.colorDepth != ColorDepth::eightBits)) {
        return error_SetDetailed(Error::InternalError, Subsystem::image, kUnsupportedColourDetail);
    }
    format.bytesPerPixel = colour ? 3 : 1;
    return 1;
}

int img_CheckPaletteSpace(const RowFormat& format) {
    if (!format.indexed || colorState.colorSpace == ColorSpace::palette) return 1;
    return error_Set(Error::MissingPalette, Subsystem::image);
}

int img_CheckPaletteSize(const RowFormat& format) {
    // The length is in bytes: 16 colour entries need 3 << 4 = 48, and two greys need 1 << 1 = 2. A
    // missing palette counts as length 0 and fails for an indexed format.
    const int length = colorState.palette ? colorState.palette->paletteLength : 0;
    if (!format.indexed || length == format.bytesPerPixel << format.bitsPerSample()) return 1;
    return error_Set(Error::ImagePaletteMismatch, Subsystem::image);
}

void img_ExpandRows(const RowFormat& format, const uint8_t* palette, const uint8_t* in, size_t stride, int rows,
                    uint8_t* out) {
    if (!format.needsExpansion()) return img_CopyRows(rows, out, in, stride, format.pixelRowBytes());
    const uint8_t* greys = format.colorDepth == ColorDepth::oneBit ? kOneBitGreys : kFourBitGreys.data();
    // The grey tables have entries of one byte, so a direct format that gets here must have
    // bytesPerPixel 1. img_TestColour ensures this by refusing direct colour below eight bits.
    kExpanders[int(format.colorDepth)][format.bytesPerPixel == 3](
        format.indexed ? palette : greys, in, stride, size_t(rows), size_t(format.width), format.pixelRowBytes(), out);
}

void img_CopyRows(int count, uint8_t* destination, const uint8_t* source, size_t sourceStride, size_t rowBytes) {
    if (destination == source && sourceStride == rowBytes) return;
    for (size_t row = 0; row < size_t(count); ++row) {
        // Rows go in ascending order, so a move down within one block does not overwrite a row
        // still to be read, provided the stride is at least rowBytes. With stride 12 and 10 bytes,
        // row 1 lands on 10 to 19 while row 2 still waits at 24.
        std::memmove(destination + row * rowBytes, source + row * sourceStride, rowBytes);
    }
}

}  // namespace vesk
