/*
 * Reads one block of rows at a time into a DecodedBlock, raw or unpacked from PackBits, DeltaRow
 * or JPEG data. img_ReadBlock checks the attributes, claims the lines, reads the data length and
 * then hands the data to one decoder, which settles the stride and allocates the rows. The
 * BlockReader carries the line count and the DeltaRow seed row from one block to the next, so
 * blocks must come in order. img_CheckBlocksComplete comes last and refuses a definition with
 * lines missing.
 */
#include "raster/image/block_decoder.h"

#include "base/attributes.h"
#include "base/embedded_data.h"
#include "base/input.h"
#include "diag/jpeg/decoder.h"
#include "raster/image/row_codecs.h"

namespace vesk {
namespace {

using Bytes = std::span<const uint8_t>;

enum class CompressMode : uint8_t { none, packBits, jpeg, deltaRow };

// Both the widest padding accepted and the one assumed when PadBytesMultiple is absent.
constexpr uint32_t kWordPadding = 4;
constexpr uint8_t kImageJpegDepthDetail = 27;
constexpr uint8_t kPatternJpegDepthDetail = 26;

// Works for any multiple but 0, not just for powers of two: 10 bytes become 12 for a multiple of 4
// and also for 3.
constexpr size_t roundUp(size_t bytes, size_t multiple) { return (bytes + multiple - 1) / multiple * multiple; }

Subsystem dataErrorsIn(const BlockReader& reader) {
    return reader.use == BlockUse::image ? Subsystem::image : Subsystem::kernel;
}

int missingData(const BlockReader& reader) { return error_Set(Error::MissingData, dataErrorsIn(reader)); }

int checkPadding(const Attribute& attribute) {
    const auto multiple = uint32_t(attribute.integer());
    return multiple >= 1 && multiple <= kWordPadding ? 1 : error_Set(Error::IllegalAttributeValue, Subsystem::image);
}

int checkAttributes() {
    static constexpr AttributeRule rules[] = {
        {AttributeId::StartLine, Types::uint16, Presence::required, Subsystem::image},
        {AttributeId::BlockHeight, Types::uint16, Presence::required, Subsystem::image},
        {AttributeId::CompressMode, Types::ubyte, Presence::required, Subsystem::image},
        {AttributeId::PadBytesMultiple, Types::ubyte, Presence::optional, Subsystem::image, checkPadding},
        {AttributeId::BlockByteLength, Types::uint32, Presence::optional, Subsystem::image}};
    return kernel_CheckAttributes(rules);
}

int takeLines(BlockReader& reader, CompressMode mode, DecodedBlock& block) {
    block.startLine = kernel_Signed(AttributeId::StartLine);
    block.rows = kernel_Signed(AttributeId::BlockHeight);
    // Blocks must follow one another without gap or overlap: with 40 of 100 lines read, the next
    // must start at 40 and have at most 60 rows. The last test refuses attribute values outside
    // the enum, on which the default case of img_DecodeBlock relies.
    if (block.startLine != reader.linesRead || block.startLine + block.rows > reader.sourceHeight ||
        mode > CompressMode::deltaRow) {
        return error_Set(Error::IllegalAttributeValue, Subsystem::image);
    }
    if (mode == CompressMode::jpeg && reader.format.colorDepth != ColorDepth::eightBits) {
        const uint8_t detail = reader.use == BlockUse::image ? kImageJpegDepthDetail : kPatternJpegDepthDetail;
        return error_SetDetailed(Error::InternalError, Subsystem::jpeg, detail);
    }
    // Counted before the data is read, so the lines of an empty block count even though
    // img_ReadBlock then sets its rows to 0.
    reader.linesRead += block.rows;
    return 1;
}

size_t paddedRowLength(const RowFormat& format) {
    return roundUp(format.dataRowBytes(), kernel_Unsigned(AttributeId::PadBytesMultiple, kWordPadding));
}

int allocateRows(DecodedBlock& block, size_t stride) {
    block.stride = stride;
    block.bytes = Block<uint8_t>::allocate(mem_Product(size_t(block.rows), stride));
    return block.bytes ? 1 : error_OutOfMemory();
}

int readRaw(const BlockReader& reader, uint32_t length, DecodedBlock& block) {
    const size_t stride = paddedRowLength(reader.format);
    return kernel_CheckDataLength(length, mem_Product(size_t(block.rows), stride), dataErrorsIn(reader)) &&
           allocateRows(block, stride) && kernel_ReadData(block.bytes.span());
}

// Senders differ in how they pad the PackBits rows of an image, so there the amount of data tells the stride.
// Returns 0 when the data is too little.
size_t packBitsStride(const BlockReader& reader, size_t decodedBytes, size_t rows) {
    const RowFormat& format = reader.format;
    const size_t announced = paddedRowLength(format);
    const size_t found = decodedBytes / rows;
    if (reader.use == BlockUse::pattern) return found >= announced ? announced : 0;
    // Shorter rows pass if they still hold the data and come out even. With 10 data bytes, padding
    // to 12 and 5 rows, 50 bytes give a stride of 10, while 52 leave a remainder and are refused.
    if (found < announced) return found >= format.dataRowBytes() && decodedBytes % rows == 0 ? found : 0;
    const size_t widest = roundUp(format.sourceRowBytes(), kWordPadding) * format.samplesPerPixel();
    // Surplus data widens the rows only up to a limit: if `widest` and `announced` are both 12, 75
    // bytes for 5 rows give 15, which is cut to 12.
    return std::min(found, std::max(widest, announced));
}

int decodePackBits(const BlockReader& reader, Bytes data, DecodedBlock& block) {
    const size_t stride = packBitsStride(reader, img_PackBitsLength(data), size_t(block.rows));
    if (stride == 0) return missingData(reader);
    if (!allocateRows(block, stride)) return 0;
    img_DecodePackBits(data, 0, block.bytes.span());
    return 1;
}

int decodeDeltaRow(BlockReader& reader, Bytes data, DecodedBlock& block) {
    if (!img_HoldsDeltaRows(data, block.rows)) return missingData(reader);
    // The first DeltaRow block starts from a row of zeros. The seed stays in the reader, so that a
    // later block can go on from it.
    if (!reader.seedRow) reader.seedRow = Block<uint8_t>::zeroed(reader.format.dataRowBytes());
    if (!reader.seedRow) return error_OutOfMemory();
    if (!allocateRows(block, reader.seedRow.size())) return 0;
    return img_DecodeDeltaRow(data, block.rows, reader.seedRow.span(), block.bytes.data()) ? 1 : missingData(reader);
}

int illegalJpeg() { return error_Set(Error::IllegalDataValue, Subsystem::jpeg); }

int decodeJpeg(const RowFormat& format, Bytes data, DecodedBlock& block) {
    JpegDecoder decoder;
    jpeg_InitDecoder(decoder, data);
    if (jpeg_ReadMarkers(decoder) != JpegResult::ok) return illegalJpeg();
    const JpegFrame& frame = decoder.frame;
    // The rows are allocated from the format, not from the JPEG frame, so the two must agree
    // before decoding starts.
    if (frame.width != format.width || frame.height != block.rows ||
        size_t(frame.componentCount) != format.samplesPerPixel()) {
        return illegalJpeg();
    }
    if (!allocateRows(block, format.dataRowBytes())) return 0;
    return jpeg_DecodeRows(decoder, block.bytes.span(), block.stride) == JpegResult::ok ? 1 : illegalJpeg();
}

int img_DecodeBlock(BlockReader& reader, CompressMode mode, uint32_t length, DecodedBlock& block) {
    if (mode == CompressMode::none) return readRaw(reader, length, block);
    // Must come before the decoders, as packBitsStride divides by the number of rows. The data is
    // still skipped, so that the input moves on past it.
    if (block.rows == 0) {
        input.hooks.skipBytes(length);
        return !input.endOfData;
    }
    const Block<uint8_t> data = kernel_ReadDataBlock(length);
    if (!data) return 0;
    switch (mode) {
        case CompressMode::packBits: return decodePackBits(reader, data.span(), block);
        case CompressMode::deltaRow: return decodeDeltaRow(reader, data.span(), block);
        default: return decodeJpeg(reader.format, data.span(), block);
    }
}

}  // namespace

int img_ReadBlock(BlockReader& reader, DecodedBlock& block) {
    if (!checkAttributes()) return 0;
    const auto mode = CompressMode(kernel_Unsigned(AttributeId::CompressMode));
    if (!takeLines(reader, mode, block)) return 0;
    const std::optional<uint32_t> length = kernel_ReadDataLength();
    if (!length) return 0;
    if (*length == 0) {
        block.rows = 0;
    } else {
        // Without BlockByteLength the length is simply compared with itself.
        const uint32_t stated = kernel_Unsigned(AttributeId::BlockByteLength, *length);
        if (!kernel_CheckDataLength(*length, stated, dataErrorsIn(reader))) return 0;
        if (!img_DecodeBlock(reader, mode, *length, block)) return 0;
    }
    reader.blockRead = true;
    return 1;
}

int img_CheckBlocksComplete(const BlockReader& reader) {
    if (!reader.blockRead) return error_Set(Error::IllegalOperatorSequence);
    if (!kernel_CheckNoAttributes()) return 0;
    // linesRead cannot pass sourceHeight, as takeLines refuses a block that would take it there.
    return reader.linesRead < reader.sourceHeight ? error_Set(Error::MissingData, Subsystem::image) : 1;
}

}  // namespace vesk
