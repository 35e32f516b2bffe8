// The band raster, its side planes and the work buffers, which all live for the job.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/owners.h"
#include "base/page.h"

namespace vesk {

constexpr size_t kRgbBufferBytes = 3 * kBandPixels + 128;
constexpr size_t kBytePlaneBytes = kBandPixels + 64;
constexpr size_t kCmykBufferBytes = 4 * kBandPixels + 160;
constexpr size_t kPaintedMaskWords = 163876 / 4;

// What BandTagPlane says of a pixel.
enum class Tag : uint8_t { unpainted = 0, mask = 3, image = 129, vector = 194 };

// The pixels of one row that may have been painted, as offsets from the start of the band; so they stay valid when the
// next page has rows of another length.
struct DirtySpan {
    int32_t first = INT32_MAX, last = -1;
};

constexpr int kMostBandLines = 512;

// Every plane has the same rows, of page.wordsPerRow * 32 pixels.
struct BandBuffers {
    Block<uint8_t> BandRgbBuffer;
    Block<uint8_t> BandTagPlane;
    Block<uint8_t> BandGreyPlane;
    Block<uint8_t> BandCmykBuffer;
    Block<uint32_t> BandPaintedMask;
    std::array<DirtySpan, kMostBandLines> dirty;
    bool allDirty = true;
    std::array<bool, 4> lent{};
};

inline BandBuffers bandBuffers;

bool job_AllocWorkBuffers();
void job_FreeWorkBuffers();

// Makes the raster white and the tags 0, touching only what has been dirtied since the last call.
void band_ClearRaster();
// For code other than the painters that writes into the raster or the tag plane.
inline void band_MarkAllDirty() { bandBuffers.allDirty = true; }
// The output library may write into the rows of a strip that it was handed, so all of each row counts as dirty.
void band_MarkRowsSent(int firstRow, int rowCount);

inline void band_MarkDirty(int row, int first, int last) {
    DirtySpan& span = bandBuffers.dirty[row];
    span = {std::min(span.first, first), std::max(span.last, last)};
}

bool band_IsWhiteRow(int row);

enum class WorkBuffer { cmyk, cmykTail, grey, paintedMask };

// Empty while the buffer is lent out. A borrower leaves it in any state.
std::span<uint8_t> band_BorrowWorkBuffer(WorkBuffer buffer);
void band_ReturnWorkBuffer(WorkBuffer buffer);

}  // namespace vesk
