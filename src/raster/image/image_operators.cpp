// BeginImage, ReadImage and EndImage.
#include "base/attributes.h"
#include "base/session.h"
#include "base/trace.h"
#include "raster/color/color_state.h"
#include "raster/image/block_decoder.h"
#include "raster/image/image_cache.h"
#include "raster/image/placement.h"
#include "raster/lifecycle.h"
#include "raster/operators.h"
#include "render/band_buffers.h"

namespace vesk {
namespace {

constexpr int kTracedBlockBytes = 0x100000;

struct ImageState {
    bool imageOpen = false;
    BlockReader reader;
    Shared<PaletteChunk> palette;
    ImagePlacement placement;
    int rowsPlaced = 0;  // a block without data takes up no room on the page
};

ImageState imageState;

int checkPalette(const RowFormat& format) {
    if (!format.indexed) return 1;
    if (!colorState.palette || colorState.palette->paletteLength == 0) {
        return error_Set(Error::MissingPalette, Subsystem::image);
    }
    if (!colorState.paletteComplete) return error_Set(Error::ImagePaletteMismatch, Subsystem::image);
    return img_CheckPaletteSize(format);
}

ImageColour colourOf(const RowFormat& format) {
    if (format.bytesPerPixel == 3) return ImageColour::colour;
    return format.indexed ? ImageColour::paletteGrey : ImageColour::directGrey;
}

// Rows that are pixels already stay in the block that they were read or decoded into.
Block<uint8_t> pixelsOf(DecodedBlock block, const RowFormat& format) {
    const uint8_t* rows = block.bytes.data();
    const size_t size = mem_Product(format.pixelRowBytes(), size_t(block.rows));
    if (size > kTracedBlockBytes) {
        dbg_Trace("img_ReadImage(), width(%d)*height(%d)*bpp(%d) = (%d) > %d", format.width, block.rows,
                  format.bytesPerPixel, saturate(int64_t(size)), kTracedBlockBytes);
    }
    Block<uint8_t> pixels = format.needsExpansion() ? Block<uint8_t>::allocate(size) : std::move(block.bytes);
    const uint8_t* palette = format.indexed ? imageState.palette->bytes.data() : nullptr;
    if (pixels) img_ExpandRows(format, palette, rows, block.stride, block.rows, pixels.data());
    return pixels;
}

bool recordBlock(DecodedBlock block) {
    const BlockReader& reader = imageState.reader;
    ImageRecord* record = img_CacheNewRecord(reader.format.width, block.rows, reader.format.bytesPerPixel);
    if (!record) return false;
    record->colourFlag = colourOf(reader.format);
    record->pixels = pixelsOf(std::move(block), reader.format);
    if (!record->pixels) return false;
    img_BlockBox(*record, imageState.placement, imageState.rowsPlaced, reader.linesRead == reader.sourceHeight);
    imageState.rowsPlaced += record->rows;
    return img_PlaceBlock(*record);
}

}  // namespace

int BeginImage() {
    static constexpr AttributeRule rules[] = {
        {AttributeId::ColorDepth, Types::ubyte, Presence::required, Subsystem::image},
        {AttributeId::ColorMapping, Types::ubyte, Presence::required, Subsystem::image},
        {AttributeId::DestinationSize, Types::uint16Xy, Presence::required, Subsystem::image},
        {AttributeId::SourceHeight, Types::uint16, Presence::required, Subsystem::image},
        {AttributeId::SourceWidth, Types::uint16, Presence::required, Subsystem::image}};
    RowFormat format;
    if (!kernel_CheckAttributes(rules) || !img_TakeRowFormat(format) || !img_CheckSizes()) return 0;
    if (!img_CheckPaletteSpace(format) || !img_TestColour(format) || !checkPalette(format)) return 0;

    const int height = kernel_Signed(AttributeId::SourceHeight);
    ImagePlacement placement;
    if (!img_PlaceImage({format.width, height}, kernel_IntegerXy(AttributeId::DestinationSize), placement)) return 0;
    imageState = {true, {BlockUse::image, format, height}, colorState.palette, std::move(placement)};
    kernel_ExpectOperator(Opcode::ReadImage);
    return 1;
}

int ReadImage() {
    if (!imageState.imageOpen) return error_Set(Error::IllegalOperatorSequence);
    DecodedBlock block;
    if (!img_ReadBlock(imageState.reader, block)) return 0;
    if (block.rows > 0 && !recordBlock(std::move(block))) return error_OutOfMemory();
    kernel_ExpectOperator(Opcode::ReadImage, Opcode::EndImage);
    return 1;
}

int EndImage() {
    if (!img_CheckBlocksComplete(imageState.reader)) return 0;
    img_ResetImageState();
    return 1;
}

void img_ResetImageState() {
    if (imageState.imageOpen) kernel_ExpectAnyOperator();
    imageState = {};
}

void img_ResetWorkBuffers() {
    img_ResetImageState();
    for (const WorkBuffer buffer :
         {WorkBuffer::cmyk, WorkBuffer::cmykTail, WorkBuffer::grey, WorkBuffer::paintedMask}) {
        band_ReturnWorkBuffer(buffer);
    }
}

}  // namespace vesk
