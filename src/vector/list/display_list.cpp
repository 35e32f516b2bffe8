/*
 * Stores each band's commands in a chain of fixed blocks, appending at pWritePos and adding a
 * block when one fills up. Freeing everything also resets the store, so a second call finds
 * nothing to free.
 */
#include "vector/list/display_list.h"

#include "base/memory.h"

namespace vesk {

void band_DlInit() { displayLists = {}; }

void band_DlFreeAll() {
    for (BandDisplayList& list : displayLists.bands) band_DlFreeBlocks(list.pFirstBlock);
    band_DlFreeClipTable(displayLists.clipRectTable);
    band_DlInit();
}

void band_DlClearOom() { memoryState.memFailed = false; }

void band_DlFreeBlocks(BandDlBlock* first) { mem_DeleteChain(first); }

void band_DlFreeClipTable(ClipRectTable* table) {
    // The first chunk heads the chain, which also reaches chunks that the index has no room for.
    if (table) mem_DeleteChain(table->chunks[0]);
    mem_Delete(table);
}

bool band_DlNewBlock(BandDisplayList& list) {
    auto* block = static_cast<BandDlBlock*>(mem_Alloc(sizeof(BandDlBlock)));
    if (!block) return false;
    block->pNext = nullptr;
    (list.pLastBlock ? list.pLastBlock->pNext : list.pFirstBlock) = block;
    list.pLastBlock = block;
    list.pWritePos = block->words;
    displayLists.dlTotalBytes += sizeof(BandDlBlock);
    return true;
}

bool band_DlPutWords(BandDisplayList& list, std::span<const uint32_t> words) {
    if (!list.pLastBlock && !band_DlNewBlock(list)) return false;
    const auto room = size_t(std::end(list.pLastBlock->words) - list.pWritePos);
    // An exact fit also starts a new block, because DlCursor moves on right after a block's last
    // word. With room for 5, 8 words split into 5 and 3.
    if (words.size() >= room) {
        std::ranges::copy(words.first(room), list.pWritePos);
        if (!band_DlNewBlock(list)) return false;
        words = words.subspan(room);
    }
    for (const uint32_t word : words) *list.pWritePos++ = word;
    return true;
}

}  // namespace vesk
