// What a page keeps for each of its bands from EndPage to the end of its output.
#pragma once

#include <array>

#include "base/owners.h"
#include "base/page.h"

namespace vesk {

struct BandItemBlock;
struct PageRecord;

struct BandItemList {
    BandItemBlock* first = nullptr;
    BandItemBlock* last = nullptr;
};

struct BandStore {
    std::array<BandItemList, kMaxBands> itemLists;
    PageRecord* pageRecord = nullptr;
    std::array<std::array<Block<uint32_t>, 4>, kMaxBands> bandPlanes;  // only the plane output modes fill these
    std::array<bool, kMaxBands> blackOnly{};
};

// Null when memory has run out.
inline BandStore* page_NewBandStore() { return mem_New<BandStore>(); }

}  // namespace vesk
