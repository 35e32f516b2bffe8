// The finished page, which takes the display lists over, and the release of all that a page holds.
#pragma once

#include <array>

#include "core/page/page_head.h"
#include "vector/list/dl_format.h"

namespace vesk {

// The halftone states, tiles, images and glyphs that the lists refer to stay with their owners until the page goes.
struct PageRecord {
    std::array<BandDlBlock*, kMaxBands> firstBlocks{};
    ClipRectTable* clipTable = nullptr;
};

// Also queues a render item for each band with content. False when memory has run out.
bool page_BuildPageRecord();
void page_FreePageRecord(PageRecord* record);
void page_FreeBandStore(PageHead& head);

// Both close the page and reset the state that lives for one. The second may be called at any time between operators.
void page_ReleasePrintedPage();
void page_DiscardPage();

}  // namespace vesk
