// The page's image records in the order of their arrival, which are packed and trimmed when memory is short.
#pragma once

#include "raster/image/image_record.h"

namespace vesk {

struct ImageCache {
    ImageRecord* imgFirst = nullptr;
    ImageRecord* imgLast = nullptr;
    const ImageRecord* beingDrawn = nullptr;  // reclaim leaves it alone
    size_t imgCacheBytes = 0;                 // of all records as raw rows
    bool imgCompressing = false;
    bool imgDecompressToHeap = true;  // memory is plentiful
    Block<uint32_t> ImageClipMask;    // the renderer's: one bit per band pixel
};

inline ImageCache imageCache;

// A new record at the end of the cache; null when memory has run out.
ImageRecord* img_CacheNewRecord(int width, int rows, int bytesPerPixel);
void img_CacheFreeRecord(ImageRecord* record);

// Returns the bytes saved. The packed form takes the place of the raw rows, so no memory need be free; a record that
// would not shrink stays as it is.
size_t img_CompressRecord(ImageRecord& record);

// A record's raw rows while one band is drawn: its own, or a copy in a work buffer or in a block that ends with this.
struct RawRows {
    uint8_t* data = nullptr;
    bool inWorkBuffer = false;
    Block<uint8_t> bandCopy;

    RawRows() = default;
    RawRows(const RawRows&) = delete;
    ~RawRows();
};

// Unpacks a packed record, for good while memory is plentiful. False when memory has run out.
bool img_CacheDecompress(ImageRecord& record, RawRows& rows);
// Keeps only the first pixels of every row, if there is room to do so. `rows` is of no use afterwards.
void img_TrimRecord(ImageRecord& record, RawRows& rows, int keptPixels);

}  // namespace vesk
