/*
 * Opens and closes a page. BeginPage prepares the descriptor, takes the attributes, lays out the
 * page and resets the drawing state before it starts the page in the output library. EndPage turns
 * what was drawn into a page record, outputs it and frees it, or drops it when no copies are
 * wanted. session.inPage keeps the two in turn.
 */
#include "core/page/page_operators.h"

#include "base/attributes.h"
#include "base/hooks.h"
#include "core/build.h"
#include "core/output/output_calls.h"
#include "core/output/output_state.h"
#include "core/page/page_attributes.h"
#include "core/page/page_geometry.h"
#include "core/page/page_head.h"
#include "core/page/page_output.h"
#include "core/page/page_record.h"
#include "planes/halftoner.h"
#include "raster/lifecycle.h"
#include "render/band_buffers.h"
#include "text/lifecycle.h"
#include "vector/lifecycle.h"
#include "vector/list/display_list.h"

namespace vesk {
namespace {

constexpr int kPagesPerScaleReset = 10;

// False when memory has run out.
bool startDrawing() {
    state_SetPageDefaultTransform();
    rop_ResetAtPage();
    font_ResetCurrentFont();
    state_ResetCharAttributes();
    if (!clip_ResetToPage()) return false;
    img_ResetCacheList();
    job_NoOpHook();
    // Bands start as opaque; out_PrepareBand takes the flag away from those that read the
    // destination.
    displayLists.bandContentFlags.fill(kBandIsOpaque);
    memoryState.pagePhase = PagePhase::drawing;
    return true;
}

int checkEndPage() {
    static constexpr AttributeRule rules[] = {{AttributeId::PageCopies, Types::uint16, Presence::optional}};
    if (!session.inPage) return error_Set(Error::IllegalOperatorSequence);
    // Counted before the attributes are checked and also for pages of zero copies. The mirrored
    // margins and the scale reset go by this number.
    ++session.pagesFinished;
    return kernel_CheckAttributes(rules);
}

}  // namespace

int BeginPage() {
    job_TakePageJobInfo();
    if (session.inPage) return error_Set(Error::IllegalOperatorSequence);
    halftoner.planeOutputRequest = false;
    // The work buffers are missing only in a job that ran out of memory as it started.
    if (!page_InitPageHead() || !job_AllocWorkBuffers()) return error_OutOfMemory();
    if (!page_TakeAttributes()) return 0;
    page_SetupGeometry();
    // Set once the attributes and geometry are settled, so a BeginPage refused earlier can be
    // repeated without an EndPage.
    session.inPage = true;
    if (!startDrawing()) return error_OutOfMemory();
    return out_StartPage(page_LinePixels(), page.height);
}

int EndPage() {
    if (!checkEndPage()) {
        // A refused EndPage keeps the keep-alive command from being sent. If the attributes were
        // at fault, the page stays open.
        job_SetPageStatus(PageStatus::quiet);
        return 0;
    }
    // Without PageCopies one copy is printed; an explicit 0 discards the page without output.
    const auto copies = uint16_t(kernel_Unsigned(AttributeId::PageCopies, 1));
    if (copies == 0) {
        page_DiscardPage();
    } else {
        Page_Head->pPageInfo->pageCopies = copies;
        // The record comes first because it queues the items that out_OutputPage walks.
        if (!page_BuildPageRecord() || !out_OutputPage()) return error_OutOfMemory();
        page_ReleasePrintedPage();
    }
    // True after pages 10, 20 and so on, discarded ones included.
    if (session.pagesFinished % kPagesPerScaleReset == 0) {
        font_NoOpHook();
        text_ResetScaleState();
    }
    return 1;
}

}  // namespace vesk
