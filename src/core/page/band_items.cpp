/*
 * Keeps each band's output work as 16-bit words in chained blocks and plays it back through a
 * table of handlers chosen by item kind. band_PutRenderItem copies a BandRenderItem into words for
 * band_PutItem; at output, band_WalkItems reads the chain word by word, and the RGB handler
 * rebuilds the item and hands it to band_RgbPlayList. The items hold plain pointers, so the
 * display list and clip table they name must outlive the walk.
 */
#include "core/page/band_items.h"

#include "base/bytes.h"
#include "core/page/page_head.h"

namespace vesk {
namespace {

constexpr size_t kLongestItem = 64;
constexpr uint32_t kEveryPlaneHasContent = 0x55;

// With 8-byte pointers the fields take 16 + 8 + 32 + 8 + 8 = 72 bytes, which is 36 words.
static_assert(sizeof(BandRenderItem) == kRenderOperandWords * sizeof(uint16_t));

// The row number is the kind: kRenderItemWord is 0x0200, and 0x0200 >> 8 picks row 2 with its 36
// operands. The other rows are needed for their lengths, which let the walk step over those items.
constexpr BandItemKind band_RgbItemTable[] = {
    {5, nullptr}, {9, nullptr}, {kRenderOperandWords, band_ItemPlayRgb}, {4, nullptr}};

// Returns the words that did not fit.
std::span<const uint16_t> fill(BandItemBlock& block, std::span<const uint16_t> words) {
    const size_t count = std::min(words.size(), block.words.size() - block.wordCount);
    std::copy_n(words.begin(), count, block.words.begin() + block.wordCount);
    block.wordCount += uint16_t(count);
    return words.subspan(count);
}

// Only the last block of a list has room left, and none is empty.
struct ItemCursor {
    const BandItemBlock* block;
    size_t index = 0;

    uint16_t take() {
        const uint16_t word = block->words[index];
        // The step to the next block comes right after a block's last word, so a null block marks
        // the end of the list as soon as its last item has been read.
        if (++index == block->wordCount) *this = {block->pNext};
        return word;
    }
};

}  // namespace

bool band_PutItem(int band, std::span<const uint16_t> words) {
    Page_Head->bandContent[band] = kEveryPlaneHasContent;
    BandItemList& list = Page_Head->pBandStore->itemLists[band];
    if (!list.last || list.last->wordCount + words.size() > list.last->words.size()) {
        // The new block is obtained before a word is written, which is what leaves the list whole
        // on failure. With 240 words in the last block, a 37-word item puts 14 there and 23 in the
        // new one.
        BandItemBlock* block = mem_New<BandItemBlock>();
        if (!block) return false;
        if (list.last) words = fill(*list.last, words);
        (list.last ? list.last->pNext : list.first) = block;
        list.last = block;
    }
    fill(*list.last, words);
    return true;
}

bool band_PutRenderItem(int band, const BandRenderItem& item) {
    uint16_t words[1 + kRenderOperandWords] = {kRenderItemWord};
    storeLittle(&words[1], item);
    return band_PutItem(band, words);
}

void band_FreeItemList(BandItemList& list) { mem_DeleteChain(std::exchange(list, {}).first); }

void band_WalkItems(const BandItemBlock* first, std::span<const BandItemKind> kinds) {
    uint16_t buffer[kLongestItem];
    for (ItemCursor cursor{first}; cursor.block;) {
        currentItemWord = cursor.take();
        // The table needs a row for the kind of each item in the list, with no more than
        // kLongestItem operands.
        const BandItemKind& kind = kinds[currentItemWord >> 8];
        const std::span operands(buffer, kind.operandWords);
        for (uint16_t& word : operands) word = cursor.take();
        if (kind.handler) kind.handler(operands);
    }
}

void band_WalkItemsA(const BandItemBlock* first) { band_WalkItems(first, band_RgbItemTable); }

BandRenderItem band_RenderItemOf(std::span<const uint16_t> operands) {
    return loadLittle<BandRenderItem>(operands.data());
}

BandPlay band_PlayOf(const BandRenderItem& item) {
    // bandBottom is the last line itself: bandTop 256 with 256 lines gives 511.
    return {.bandTop = item.bandTop,
            .bandBottom = item.bandTop + page.linesPerBand - 1,
            .leftX = item.leftX,
            .rightX = item.rightX,
            .wordsPerRow = page.wordsPerRow,
            .commandCount = item.commandCount,
            .firstBlock = item.firstBlock,
            .clipTable = item.clipTable};
}

void band_ItemPlayRgb(std::span<const uint16_t> operands) {
    band_RgbPlayList(band_PlayOf(band_RenderItemOf(operands)));
}

}  // namespace vesk
