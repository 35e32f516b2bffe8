// PackedBitmap: a one-bit bitmap coded row by row as run lengths, repeats and small moves of the runs' ends.
//
// The runs of a row alternate between 0 and 1 bits and start with 0 bits. A blank row has one run; any other row ends
// with its last run of 1 bits.
#pragma once

#include <cstdint>
#include <span>

#include "base/owners.h"
#include "vector/stroke/pen_stamp.h"

namespace vesk {

using RowRuns = std::span<const uint16_t>;

// Writes rows as they come. What does not fit into `out` is only counted.
struct RowPacker {
    std::span<uint8_t> out;
    size_t length = 0;
    uint32_t repeats = 0;
    RowRuns previous{};

    // The runs must stay in place until the next call has returned.
    void addRow(RowRuns runs);
    // Returns the full length.
    size_t finish();
};

// The number of runs, or 0 when `runs` has too little room.
size_t ge_RowRuns(std::span<const uint32_t> row, std::span<uint16_t> runs);

// The full packed length, which may exceed that of `out`; 0 when memory ran out.
size_t ge_PackBitmap(int width, int height, const uint32_t* rows, std::span<uint8_t> out);

// The columns that unpacking `part` of a bitmap `width` wide gives: from the first to the last bit of the words that
// hold its columns. Rows and columns count from 0.
PixelBox ge_UnpackedWords(int width, const PixelBox& part);

// Sets the bits of the rows of `part` in `out`, each row holding the words that ge_UnpackedWords gives. False when the
// data or `out` ends too early, or memory ran out.
bool ge_UnpackBitmapRows(int width, std::span<const uint8_t> packed, std::span<uint32_t> out, const PixelBox& part);

// That part of a packed stamp; empty when memory ran out.
Block<uint32_t> ge_UnpackBitmap(const PenStamp& stamp, const PixelBox& part);

}  // namespace vesk
