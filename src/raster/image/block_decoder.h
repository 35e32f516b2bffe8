// The one reader of blocks of rows, for ReadImage and ReadRastPattern: attributes, embedded data and decompression.
#pragma once

#include "base/owners.h"
#include "raster/image/row_format.h"

namespace vesk {

// Faults of the data are errors of IMAGE for an image, and of KERNEL for a pattern.
enum class BlockUse { image, pattern };

// Lives from the Begin operator to the End operator. It may hold memory, so it is reset when the definition closes.
struct BlockReader {
    BlockUse use = BlockUse::image;
    RowFormat format;
    int sourceHeight = 0;
    int linesRead = 0;
    bool blockRead = false;    // a block has been accepted, if only an empty one
    Block<uint8_t> seedRow{};  // from the first DeltaRow block on
};

// Each row holds the format's dataRowBytes.
struct DecodedBlock {
    int startLine = 0;
    int rows = 0;  // 0 for an empty block, whose lines count as read all the same
    size_t stride = 0;
    Block<uint8_t> bytes;
};

// Checks the attributes of the running Read operator, then reads and decodes its data. Returns 1, or 0 after an error
// and at the end of the input. The sequence lock is the caller's.
int img_ReadBlock(BlockReader& reader, DecodedBlock& block);
// The checks of the End operator: a block was read, there is no attribute, and no line is missing.
int img_CheckBlocksComplete(const BlockReader& reader);

}  // namespace vesk
