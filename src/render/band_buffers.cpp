/*
 * Allocates the job's band buffers, lends some of them out, and wipes the raster between uses by
 * way of one dirty span for each row. Painting widens the spans, band_ClearRaster wipes what they
 * cover and empties them, and band_IsWhiteRow reads them to pass over untouched pixels. While
 * allDirty is set, the spans count for nothing.
 */
#include "render/band_buffers.h"

#include <cstring>

namespace vesk {
namespace {

constexpr uint8_t kWhiteByte = 0xFF;

std::span<uint8_t> bytesOf(WorkBuffer buffer) {
    BandBuffers& all = bandBuffers;
    switch (buffer) {
        case WorkBuffer::cmyk: return all.BandCmykBuffer.span();
        // An unallocated buffer has an empty span, of which only the last 0 bytes may be asked
        // for.
        case WorkBuffer::cmykTail: return all.BandCmykBuffer.span().last(all.BandCmykBuffer ? kBytePlaneBytes : 0);
        case WorkBuffer::grey: return all.BandGreyPlane.span();
        default: return {reinterpret_cast<uint8_t*>(all.BandPaintedMask.data()), all.BandPaintedMask.size() * 4};
    }
}

template <class T>
bool provide(Block<T>& buffer, size_t count) {
    // A buffer that exists is kept, so a call after a failure asks just for those still lacking.
    if (!buffer) buffer = Block<T>::allocate(count);
    return bool(buffer);
}

void clearSpan(const DirtySpan& span) {
    if (span.first > span.last) return;
    const size_t count = size_t(span.last - span.first) + 1;
    std::memset(&bandBuffers.BandRgbBuffer[3 * size_t(span.first)], kWhiteByte, 3 * count);
    std::memset(&bandBuffers.BandTagPlane[size_t(span.first)], 0, count);
}

}  // namespace

bool job_AllocWorkBuffers() {
    BandBuffers& all = bandBuffers;
    return provide(all.BandCmykBuffer, kCmykBufferBytes) && provide(all.BandRgbBuffer, kRgbBufferBytes) &&
           provide(all.BandPaintedMask, kPaintedMaskWords) && provide(all.BandTagPlane, kBytePlaneBytes) &&
           provide(all.BandGreyPlane, kBytePlaneBytes);
}

// The fresh value has allDirty set, so the first clearing after a new allocation fills the raster
// and tags whole, whatever the memory holds.
void job_FreeWorkBuffers() { bandBuffers = {}; }

void band_ClearRaster() {
    if (std::exchange(bandBuffers.allDirty, false)) {
        std::ranges::fill(bandBuffers.BandRgbBuffer, kWhiteByte);
        std::ranges::fill(bandBuffers.BandTagPlane, uint8_t(0));
        bandBuffers.dirty.fill({});
    }
    // Spans that meet, as those of whole rows do, are cleared as one.
    DirtySpan pending = {0, -2};  // empty, and meets no span
    for (DirtySpan& span : bandBuffers.dirty) {
        if (span.first > span.last) continue;
        if (span.first == pending.last + 1) {
            pending.last = span.last;
        } else {
            clearSpan(std::exchange(pending, span));
        }
        span = {};
    }
    clearSpan(pending);
}

void band_MarkRowsSent(int firstRow, int rowCount) {
    const int rowPixels = page.wordsPerRow * 32;
    for (int row = firstRow; row < firstRow + rowCount; ++row)
        bandBuffers.dirty[row] = {row * rowPixels, (row + 1) * rowPixels - 1};
}

bool band_IsWhiteRow(int row) {
    const int rowPixels = page.wordsPerRow * 32;
    const DirtySpan span =
        bandBuffers.allDirty ? DirtySpan{row * rowPixels, (row + 1) * rowPixels - 1} : bandBuffers.dirty[row];
    if (span.last < span.first) return true;
    // All bytes are equal when each equals the next.
    const uint8_t* bytes = &bandBuffers.BandRgbBuffer[3 * span.first];
    // For n pixels this compares 3n - 1 neighbouring pairs: a single pixel has 3 bytes and so 2
    // pairs.
    return *bytes == kWhiteByte && std::memcmp(bytes, bytes + 1, 3 * (span.last - span.first) + 2) == 0;
}

std::span<uint8_t> band_BorrowWorkBuffer(WorkBuffer buffer) {
    // A caller that gets nothing because of another's loan must not return the buffer, since that
    // would lower the other's flag.
    return std::exchange(bandBuffers.lent[size_t(buffer)], true) ? std::span<uint8_t>() : bytesOf(buffer);
}

void band_ReturnWorkBuffer(WorkBuffer buffer) { bandBuffers.lent[size_t(buffer)] = false; }

}  // namespace vesk
