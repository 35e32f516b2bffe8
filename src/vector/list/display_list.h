// The store of the page's display lists: one chain of blocks per band, and the clip table they refer to.
#pragma once

#include <array>
#include <span>

#include "base/page.h"
#include "vector/list/dl_format.h"

namespace vesk {

// What a band's list holds.
enum BandContent : uint16_t {
    kBandHasImage = 0x0001,
    kBandHasMask = 0x0002,
    kBandHasVector = 0x0004,
    kBandHasColour = 0x0010,
    kBandReadsDest = 0x0020,
    kBandHasGroup = 0x0040,
    kBandHasTiledImage = 0x0080,
    kBandHasOwnScreen = 0x0100,
    kBandIsOpaque = 0x1000,  // no command reads the destination
};

struct BandDisplayList {
    int32_t commandCount = 0;  // a pattern group counts as one
    int64_t renderCost = 0;
    BandDlBlock* pFirstBlock = nullptr;
    BandDlBlock* pLastBlock = nullptr;
    uint32_t* pWritePos = nullptr;
};

// The lists own their blocks and the clip table until a page record takes them over and clears the pointers.
struct DisplayLists {
    std::array<BandDisplayList, kMaxBands> bands;
    std::array<uint16_t, kMaxBands> bandContentFlags{};
    ClipRectTable* clipRectTable = nullptr;
    size_t dlTotalBytes = 0;
};

inline DisplayLists displayLists;

// Empties the store without freeing.
void band_DlInit();
// Frees what the store still owns, and empties it.
void band_DlFreeAll();
void band_DlClearOom();
void band_DlFreeBlocks(BandDlBlock* first);
void band_DlFreeClipTable(ClipRectTable* table);

// Each returns false, and leaves the list as it was, when memory has run out. At most kBlockWords words at a time.
bool band_DlNewBlock(BandDisplayList& list);
bool band_DlPutWords(BandDisplayList& list, std::span<const uint32_t> words);
inline bool band_DlPutWord(BandDisplayList& list, uint32_t word) { return band_DlPutWords(list, {&word, 1}); }

}  // namespace vesk
