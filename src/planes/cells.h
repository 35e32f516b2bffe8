// The cells with which solid colours are halftoned. They are built on first use, and are kept beside the halftone
// states, not in them, so that a page printed in colour pays nothing for them.
#pragma once

#include "planes/halftone_record.h"
#include "raster/color/halftone.h"
#include "render/cmyk.h"

namespace vesk {

// A code between the first two is the cell's number in the plane's HalftoneRecord.
constexpr int kNoInkCode = 0;
constexpr int kOverflowCode = 4094;
constexpr int kSolidInkCode = 4095;

// What a paint state puts into one plane.
struct PlaneSlot {
    int code = kNoInkCode;
    const HalftoneCell* overflow = nullptr;  // the cell, when its number is too high for a code
};

// What a cell takes from its matrix.
struct PlaneGeometry {
    size_t size;
    int width, height;
    int shift;        // the pixels that the width and a word have in common
    int wordsPerRow;  // after which the two repeat together
};

constexpr PlaneGeometry ht_PlaneGeometry(const PlaneScreen& screen) {
    const int shift = std::gcd(screen.width, 32);
    return {mem_Product(screen.width, screen.height), screen.width, screen.height, shift, screen.width / shift};
}

// The cells of one plane under one matrix. It belongs to the matrix, so no change of matrices can find stale cells.
struct MatrixNode {
    struct Level {
        const HalftoneCell* cell;
        int64_t number;  // in the plane's list; 0 until it has been entered
    };

    const uint8_t* thresholds;
    size_t shareCount;  // holders beyond the first
    std::array<Level, 256> levels;
    uint32_t hash;
    MatrixNode* pNext;
};

// Followed in memory by its cells.
struct CellBlock {
    CellBlock* pNext;
};

constexpr Cmyk ht_SolidToCmyk(SourceKind kind, Rgb colour) {
    return color_RgbToCmyk(kind == SourceKind::rgb ? colour : band_GreyRamp(uint8_t(colour)));
}

// No ink for a state that ht_SolidColorCells has not seen.
PlaneSlot ht_PlaneSlot(const HalftoneState& state, int plane);

// When memory runs out, each of these returns false or null, and the slots stay as they were.

// Gives the state the slots of a colour; of a grey only the first byte counts.
bool ht_SolidColorCells(const HalftoneState& state, Rgb colour);
bool ht_PlaneCellForLevel(const HalftoneState& state, int plane, uint8_t level);
// Enters the cell in the node for every level that gives the same bits.
bool ht_BuildCell(const PlaneScreen& screen, int plane, uint8_t level, MatrixNode& node);
// A share of the plane's node for the matrix, which is made when there is none.
MatrixNode* ht_AddMatrixNode(int plane, const PlaneScreen& screen);
// The plane's next cells go into a new block with this much room.
bool ht_AllocCellBlock(int plane, size_t room);

void ht_ReleaseMatrixNode(int plane, MatrixNode* node);
inline void ht_FreeBlockChain(CellBlock* first) { mem_DeleteChain(first); }

}  // namespace vesk
