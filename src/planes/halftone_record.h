// Halftone cells, and the list in which each plane numbers those that the page uses.
#pragma once

#include <array>
#include <cstdint>

#include "raster/color/screen.h"

namespace vesk {

enum class CellKind : int32_t { small = 1, large };

// One plane's ink at one level. Followed in memory by rows of whole words, each row a whole number of matrix widths.
struct HalftoneCell {
    CellKind kind;
    int32_t wordsPerRow, rows;
    int32_t width;  // of the matrix

    uint32_t* bits() { return reinterpret_cast<uint32_t*>(this + 1); }
    const uint32_t* bits() const { return reinterpret_cast<const uint32_t*>(this + 1); }
};

static_assert(sizeof(HalftoneCell) == 16);

constexpr int kChunkCells = 254;

struct HalftoneChunk {
    std::array<const HalftoneCell*, kChunkCells> cells;
    HalftoneChunk* pNext;
};

// It gets its first chunk, and with it the page's phases, when the first cell is entered.
struct HalftoneRecord {
    HalftoneChunk* first = nullptr;
    HalftoneChunk* last = nullptr;
    int64_t count = 0;
    uint16_t cellYOffset = 0, cellXRotation = 0;
};

using HalftoneRecords = std::array<const HalftoneRecord*, kPlaneCount>;

// Those of the page in flight.
HalftoneRecords ge_PlaneLists();
void ge_FreePlaneLists();

// Gives the plane's list its first chunk unless it has one; false when memory has run out.
bool ge_NewPlaneList(int plane);
// Returns the cell's number in the list, counted from 1; 0 when memory has run out.
int64_t ge_PutPlaneWord(int plane, const HalftoneCell& cell);
const HalftoneCell& ge_PlaneListEntry(const HalftoneRecord& record, int number);

}  // namespace vesk
