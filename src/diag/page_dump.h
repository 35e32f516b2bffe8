// A page collected from 24-bit rows and dumped as a JPEG file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk {

// A chunk is one or more rows of R, G, B at the stride of a BMP. The first call for a page fixes its size; chunks that
// never come stay white.
void dbg_CollectPageRow(const uint8_t* pixels, int width, int linesPerChunk, size_t chunkBytes, int chunkIndex,
                        int chunkCount);

// Writes <document>_<page>.jpg, unless that would be larger than the collected rows, and drops the page.
void dbg_DumpPageJpeg();

}  // namespace vesk
