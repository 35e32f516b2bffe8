/*
 * Holds the page's image records in a doubly linked list, oldest first, and trades their pixels
 * between raw rows and smaller packed forms. When memory is short, img_CacheCompressAll packs
 * records from the oldest on; img_CacheDecompress gives a band raw rows again through RawRows, and
 * img_TrimRecord can then drop pixels at the row ends. imgCacheBytes counts a record as raw rows
 * however it is stored, so packing leaves it alone, while adding, freeing and trimming must adjust
 * it.
 */
#include "raster/image/image_cache.h"

#include "base/hooks.h"
#include "raster/image/packed_image.h"
#include "raster/image/row_codecs.h"
#include "raster/image/row_format.h"
#include "raster/lifecycle.h"
#include "render/band_buffers.h"

namespace vesk {
namespace {

// Measuring first spares a buffer for the worst case, for which there would be no room when packing is called for.
Block<uint8_t> packInto(size_t packedLength, std::span<const uint8_t> raw, int bytesPerPixel) {
    Block<uint8_t> packed = Block<uint8_t>::tryAllocate(packedLength);
    if (packed) img_PackDelta(packed.span(), raw, bytesPerPixel);
    return packed;
}

void keepRaw(ImageRecord& record, Block<uint8_t> raw) {
    record.pixels = std::move(raw);
    record.storage = ImageStorage::raw;
    // Keeps img_CompressRecord from packing again what has just been unpacked for good.
    record.staysRaw = true;
}

// PackBits rows are padded to four bytes.
bool decodePackBitsRecord(ImageRecord& record) {
    const size_t stride = (record.rowBytes() + 3) & ~size_t(3);
    Block<uint8_t> raw = Block<uint8_t>::zeroed(stride * size_t(record.rows));
    if (!raw) return false;
    img_DecodePackBits(record.pixels.span(), 0, raw.span());
    // Closes the padding in place: with 10-byte rows, row 1 moves from byte 12 to byte 10. The
    // block stays longer than the rows need, hence the cut to rawBytes in img_CompressRecord.
    img_CopyRows(record.rows, raw.data(), raw.data(), stride, record.rowBytes());
    keepRaw(record, std::move(raw));
    return true;
}

void tryUnpackForGood(ImageRecord& record) {
    Block<uint8_t> raw = Block<uint8_t>::tryAllocate(record.rawBytes());
    if (!raw) return;
    img_UnpackDelta(raw.span(), record.pixels.span());
    keepRaw(record, std::move(raw));
}

bool unpackForBand(const ImageRecord& record, RawRows& rows) {
    const size_t size = record.rawBytes();
    // A work buffer is tried first for rows that fit one. If none can be borrowed, data stays null
    // and the rows get a block of their own.
    if (size <= kBytePlaneBytes) rows.data = band_BorrowWorkBuffer(WorkBuffer::grey).data();
    rows.inWorkBuffer = rows.data != nullptr;
    if (!rows.inWorkBuffer) {
        rows.bandCopy = Block<uint8_t>::allocate(size);
        if (!rows.bandCopy) return false;
        rows.data = rows.bandCopy.data();
    }
    img_UnpackDelta({rows.data, size}, record.pixels.span());
    return true;
}

// The record's pixels, in its present form of storage, with rows of keptBytes; none when that does not pay or fit.
Block<uint8_t> trimmedPixels(const ImageRecord& record, uint8_t* raw, size_t keptBytes) {
    const size_t size = keptBytes * size_t(record.rows);
    if (record.storage == ImageStorage::raw) {
        Block<uint8_t> kept = Block<uint8_t>::tryAllocate(size);
        if (kept) img_CopyRows(record.rows, kept.data(), raw, record.rowBytes(), keptBytes);
        return kept;
    }
    // The raw rows of a packed record are a copy, so they may be overwritten. They are trimmed
    // there and packed again; if that is not smaller than the trimmed raw rows, the record keeps
    // its untrimmed packed form.
    img_CopyRows(record.rows, raw, raw, record.rowBytes(), keptBytes);
    const size_t packedLength = img_PackDelta({}, {raw, size}, record.bytesPerPixel);
    return packedLength < size ? packInto(packedLength, {raw, size}, record.bytesPerPixel) : Block<uint8_t>();
}

}  // namespace

RawRows::~RawRows() {
    if (inWorkBuffer) band_ReturnWorkBuffer(WorkBuffer::grey);
}

ImageRecord* img_CacheNewRecord(int width, int rows, int bytesPerPixel) {
    ImageRecord* record = mem_New<ImageRecord>();
    if (!record) return nullptr;
    *record = {.rows = rows, .width = width, .rowPixels = width, .bytesPerPixel = bytesPerPixel};
    imageCache.imgCacheBytes += record->rawBytes();
    record->pPrev = std::exchange(imageCache.imgLast, record);
    (record->pPrev ? record->pPrev->pNext : imageCache.imgFirst) = record;
    return record;
}

void img_CacheFreeRecord(ImageRecord* record) {
    (record->pPrev ? record->pPrev->pNext : imageCache.imgFirst) = record->pNext;
    (record->pNext ? record->pNext->pPrev : imageCache.imgLast) = record->pPrev;
    imageCache.imgCacheBytes -= record->rawBytes();
    mem_Delete(record);
}

void img_ResetCacheList() {
    mem_DeleteChain(imageCache.imgFirst);
    imageCache = {};
}

void img_CacheFreeAll() {
    img_ResetCacheList();
    job_NoOpHook();
}

size_t img_CacheTotalBytes() { return imageCache.imgCacheBytes; }

void img_SetDecompressToHeap(bool plentiful) { imageCache.imgDecompressToHeap = plentiful; }

size_t img_CompressRecord(ImageRecord& record) {
    if (record.colourFlag == ImageColour::paletteGrey || !record.pixels) return 0;
    if (record.storage != ImageStorage::raw || record.staysRaw || &record == imageCache.beingDrawn) return 0;
    const std::span<uint8_t> raw = record.pixels.span().first(record.rawBytes());
    const PackedSize packed = img_MeasurePacked(raw, record.bytesPerPixel);
    // The packed form is written over the raw rows, so only the bytes by which it runs ahead need room elsewhere.
    record.staysRaw = packed.length >= raw.size() || packed.lead > kBytePlaneBytes;
    // The mark lasts, so a record that would not shrink is not measured again.
    if (record.staysRaw) return 0;
    const std::span<uint8_t> staging =
        packed.lead > 0 ? band_BorrowWorkBuffer(WorkBuffer::cmykTail) : std::span<uint8_t>();
    // With a lead of 0 no buffer is borrowed and 0 >= 0 holds. If the buffer is too small the
    // record stays raw but unmarked, so a later call can try again.
    const bool packs = staging.size() >= packed.lead;
    if (packs) img_PackInPlace(raw, record.bytesPerPixel, staging);
    if (!staging.empty()) band_ReturnWorkBuffer(WorkBuffer::cmykTail);
    if (!packs) return 0;
    record.pixels.shrink(packed.length);
    record.storage = ImageStorage::packed;
    return raw.size() - packed.length;
}

size_t img_CacheCompressAll(size_t charge) {
    const PagePhase phase = memoryState.pagePhase;
    // The flag turns away a call made while another is still running.
    if (imageCache.imgCompressing || (phase != PagePhase::drawing && phase != PagePhase::rendering)) return 0;
    imageCache.imgCompressing = true;
    size_t saved = 0;
    // True once something was saved and the budget covers the charge. A negative remainder is
    // taken as 0, since as a size_t it would look like plenty of room.
    const auto roomMade = [&] { return saved > 0 && size_t(std::max<int64_t>(memBudget.remaining(), 0)) >= charge; };
    // The newest record may still be in ReadImage's hands.
    for (ImageRecord* record = imageCache.imgFirst; record != imageCache.imgLast && !roomMade();
         record = record->pNext) {
        saved += img_CompressRecord(*record);
    }
    imageCache.imgCompressing = false;
    return saved;
}

bool img_CacheDecompress(ImageRecord& record, RawRows& rows) {
    if (record.storage == ImageStorage::packBits && !decodePackBitsRecord(record)) return false;
    if (record.storage == ImageStorage::packed && imageCache.imgDecompressToHeap) tryUnpackForGood(record);
    // Asked again, as tryUnpackForGood turns the record raw on success and leaves it packed when
    // there is no room.
    if (record.storage == ImageStorage::packed) return unpackForBand(record, rows);
    rows.data = record.pixels.data();
    return true;
}

void img_TrimRecord(ImageRecord& record, RawRows& rows, int keptPixels) {
    if (keptPixels >= record.rowPixels) return;
    Block<uint8_t> kept = trimmedPixels(record, rows.data, size_t(keptPixels * record.bytesPerPixel));
    if (!kept) return;
    record.pixels = std::move(kept);
    // The raw size depends on rowPixels, so the old size goes out before the change and the new
    // one in after it: 100 rows of 3-byte pixels cut from 1000 to 600 pixels go from 300000 to
    // 180000 bytes.
    imageCache.imgCacheBytes -= record.rawBytes();
    record.rowPixels = keptPixels;
    imageCache.imgCacheBytes += record.rawBytes();
}

}  // namespace vesk
