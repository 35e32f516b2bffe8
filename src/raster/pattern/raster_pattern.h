// The downloaded raster patterns, and how long each of them lasts.
#pragma once

#include "base/geometry.h"
#include "base/owners.h"
#include "raster/image/row_format.h"

namespace vesk {

// The rows of a pattern: a byte per pixel (a palette index or a grey) or R, G, B. They never change once the
// definition has ended, so sources and tiles share them and may outlive the pattern.
struct PatternData {
    RowFormat format;  // as downloaded
    int height = 0;
    uint64_t hash = 0;  // of the rows received
    // Slot 0 of `pixels` is a row of zeros that stands for every row which no block filled, so a pattern touches
    // memory only as far as it has brought data.
    Block<uint16_t> slotOfRow;
    Block<uint8_t> pixels;

    size_t rowBytes() const { return format.width * format.samplesPerPixel(); }
    size_t rowOffset(int y) const { return slotOfRow[y] * rowBytes(); }
    std::span<uint8_t> row(int y) const { return {&pixels[rowOffset(y)], rowBytes()}; }
};

enum class Persistence : uint8_t { temporary, page, session };

struct RasterPattern {
    int id = 0;
    Persistence persistence = Persistence::temporary;
    int definitionLevel = 0;
    PixelPoint destinationSize{};
    Shared<PatternData> data;
    uint64_t serial = 0;  // higher for a newer definition
    uint32_t hash = 0;
    RasterPattern* pNext = nullptr;
};

// Makes a finished definition selectable; false when memory has run out.
bool pat_AddPattern(RasterPattern pattern);
// The newest definition of the id; null when there is none.
RasterPattern* pat_SelectPattern(int id);
bool pat_IsSessionPattern(int id);
void pat_UnlinkPattern(RasterPattern* pattern);
// The size after which the pattern and a screen of the given size repeat together, in whole words across.
Point<int64_t> pat_TileSize(const RasterPattern& pattern, PixelPoint screenSize);

// Forgets a definition that has not ended, and opens the operator-sequence lock that it held.
void pat_AbandonDefinition();

}  // namespace vesk
