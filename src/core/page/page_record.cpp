/*
 * Moves a drawn page's display lists and clip table into a record that output reads, and frees it
 * all when the page is over. page_BuildPageRecord takes the lists from the shared displayLists and
 * queues one render item for each band that has one. The record hangs on the BandStore, so freeing
 * the store frees the record and the item lists with it. Printed and discarded pages share the
 * same clean-up and differ in the counters.
 */
#include "core/page/page_record.h"

#include "base/hooks.h"
#include "core/page/band_items.h"
#include "core/page/page_geometry.h"
#include "planes/engines.h"
#include "planes/lifecycle.h"
#include "raster/lifecycle.h"
#include "text/lifecycle.h"
#include "vector/lifecycle.h"
#include "vector/list/display_list.h"
#include "vector/list/writer.h"

namespace vesk {
namespace {

bool queueBand(PageRecord& record, int band) {
    BandDisplayList& list = displayLists.bands[band];
    // A band without a display list gets no item and is no failure.
    if (!list.pFirstBlock) return true;
    page_NoOpHook();
    // The count and first block are copied before the exchange below empties the list. rightX is
    // the full row in whole words, which can be wider than the page.
    const BandRenderItem item = {.bandTop = band * page.linesPerBand,
                                 .leftX = 0,
                                 .rightX = page_LinePixels(),
                                 .commandCount = list.commandCount,
                                 .firstBlock = list.pFirstBlock,
                                 .halftoneRecords = ge_PlaneLists(),
                                 .clipTable = record.clipTable,
                                 .planePlayer = band_BPlayList};
    // The record owns the blocks before the item is queued, so they are still freed with it if
    // queuing fails.
    record.firstBlocks[band] = std::exchange(list, {}).pFirstBlock;
    ge_CloseTrapLists({band, band});  // later trapezoids must not join a list that the record now holds
    return band_PutRenderItem(band, item);
}

// The display lists go first, and then what they referred to.
void freePageResources() {
    // Page_Head is null from here on, which makes the next BeginPage take a new descriptor.
    if (Page_Head) page_FreeBandStore(*std::exchange(Page_Head, nullptr));
    // On a discarded page the lists were not moved to a record and are still in displayLists.
    band_DlFreeAll();
    for (int band = 0; band < kMaxBands; ++band) font_FreeBandGlyphs(band);
    font_FreePageGlyphs();
    ht_FreePageCells();
    ht_FreePageStates();
    pat_FreePageTiles();
    img_ResetImageState();
    img_CacheFreeAll();
    pat_EndPageCleanup();
}

void resetPageState() {
    vector_ClearStampsInUse();
    gs_PopAllAtPage();
    vector_ResetPathState();
    ge_ResetPageWriter();
    ht_ResetAtPage();
    state_ResetLineAttributes();
    page_RestoreMargins();
    page.pageOriginCount = 0;
    // From here BeginPage is accepted again.
    session.inPage = false;
    memoryState.pagePhase = PagePhase::idle;
}

}  // namespace

bool page_BuildPageRecord() {
    // Stored in the BandStore at once, so that a page given up halfway can still be freed through
    // it.
    PageRecord* record = Page_Head->pBandStore->pageRecord = mem_New<PageRecord>();
    if (!record) return false;
    // The clip table changes owner: displayLists lets go of it and page_FreePageRecord frees it.
    record->clipTable = std::exchange(displayLists.clipRectTable, nullptr);
    for (int band = 0; band < page.bandCount; ++band) {
        if (!queueBand(*record, band)) return false;
    }
    return true;
}

void page_FreePageRecord(PageRecord* record) {
    if (!record) return;
    for (BandDlBlock* first : record->firstBlocks) band_DlFreeBlocks(first);
    band_DlFreeClipTable(record->clipTable);
    mem_Delete(record);
}

void page_FreeBandStore(PageHead& head) {
    // Emptying the head's pointer first makes a second call for the same head do nothing.
    BandStore* store = std::exchange(head.pBandStore, nullptr);
    if (!store) return;
    page_FreePageRecord(store->pageRecord);
    for (BandItemList& list : store->itemLists) band_FreeItemList(list);
    mem_Delete(store);
}

// The page stamp moves on after the old page's resources are freed and before the state is reset.
// pageRecordsHeld drops and rises again, so it ends where it began.
void page_ReleasePrintedPage() {
    ++pageCounters.pagesReleased;
    --pageCounters.pageRecordsHeld;
    freePageResources();
    ++pageCounters.pageStamp;
    ++pageCounters.pageRecordsHeld;
    resetPageState();
}

// Serves a page that has no record; the counters and the page stamp stay as they are.
void page_DiscardPage() {
    freePageResources();
    resetPageState();
}

}  // namespace vesk
