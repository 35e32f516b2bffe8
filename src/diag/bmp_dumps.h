// Byte maps of objects and the one-bit planes of bands, dumped as BMP files.
#pragma once

#include <array>
#include <cstdint>

#include "diag/bmp_format.h"

namespace vesk {

struct DumpSize {
    int width, height;
    int rowBytes;  // from one row of the source to the next
};

// K, Y, M and C, from the top row down, with the leftmost pixel in bit 7. Without colour only the first is read.
using DumpPlanes = std::array<const uint8_t*, 4>;

// Writes Obj<number>.BMP, in which the bytes 0, 1 and 2 are green, blue and red and all others white.
void dbg_DumpObject(int number, const uint8_t* bytes, int bytesPerRow, int rows);
void dbg_DumpObjectBmp(const DumpSize& size, int number, const uint8_t* bytes);

// Writes band<count>.BMP, numbered by the band files since the last join whatever the band. Returns 1.
int dbg_DumpBand(int band, bool colour, int bytesPerRow, int rows, const DumpPlanes& planes);
void dbg_DumpBandBmp(bool colour, int bytesPerRow, int rows, const DumpPlanes& planes);
// Writes <document>_<page>.BMP from the band files, and deletes them. Rows that no band file has are blank.
void dbg_JoinBandBmps(bool colour, int bytesPerRow, int linesPerBand);

// For 4 bits to a pixel with colour, else for 1.
void dbg_SetBmpInfoHeader(BmpInfoHeader& header, bool colour, int width, int height);
// Writes rows of 4 * bytesPerRow bytes from the bottom up, with K << 3 | Y << 2 | M << 1 | C in each nibble.
void dbg_PlanesToNibbles(int bytesPerRow, int rows, const DumpPlanes& planes, uint8_t* output);

}  // namespace vesk
