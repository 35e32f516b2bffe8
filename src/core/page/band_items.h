// The item list of each band: what has to be done to output it, as 16-bit words in a chain of blocks.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/page/band_store.h"
#include "render/player.h"

namespace vesk {

struct HalftoneRecord;
struct PlanePlay;

// An item is a word whose high byte is its kind, and then its operands; it may continue in the next block.
struct BandItemBlock {
    BandItemBlock* pNext = nullptr;
    uint16_t wordCount = 0;
    std::array<uint16_t, 254> words;
};

constexpr uint16_t kRenderItemWord = 0x0200;
constexpr size_t kRenderOperandWords = 36;

// The operands of the item that asks for a band's display list to be played.
struct BandRenderItem {
    int32_t bandTop, leftX, rightX, commandCount;
    const BandDlBlock* firstBlock;
    std::array<const HalftoneRecord*, 4> halftoneRecords;  // for the plane players
    const ClipRectTable* clipTable;
    int (*planePlayer)(const PlanePlay&);
};

// By item kind; a kind without a handler is passed over.
struct BandItemKind {
    size_t operandWords;
    void (*handler)(std::span<const uint16_t> operands);
};

// The first word of the item whose handler is running; its low four bits may name a plane.
inline uint16_t currentItemWord = 0;

// False when memory has run out, and then the list is as it was. An item is at most 64 words long.
bool band_PutItem(int band, std::span<const uint16_t> words);
bool band_PutRenderItem(int band, const BandRenderItem& item);
void band_FreeItemList(BandItemList& list);

void band_WalkItems(const BandItemBlock* first, std::span<const BandItemKind> kinds);
// With the handlers of the colour output.
void band_WalkItemsA(const BandItemBlock* first);

BandRenderItem band_RenderItemOf(std::span<const uint16_t> operands);
BandPlay band_PlayOf(const BandRenderItem& item);
void band_ItemPlayRgb(std::span<const uint16_t> operands);

}  // namespace vesk
