/*
 * Renders a finished page band by band and sends the strips to the output library. out_OutputPage
 * decides once whether the page has colour, then for each band with content settles its flags,
 * plays its items into the band buffers and sends the rows from the first that is not white. A
 * cancelled job ends the loop early but still ends the page, while a memory failure returns before
 * out_EndPage.
 */
#include "core/page/page_output.h"

#include "base/trace.h"
#include "core/output/output_calls.h"
#include "core/output/output_state.h"
#include "core/page/band_items.h"
#include "core/page/media.h"
#include "core/page/page_head.h"
#include "raster/lifecycle.h"
#include "render/screen_index.h"
#include "vector/list/display_list.h"

namespace vesk {
namespace {

constexpr uint32_t kBlackPlane = 0x1;
constexpr uint32_t kAllPlanes = 0xF;
// What each band still to come may need of the budget.
constexpr int64_t kBandReserveBytes = 655360;

// The raster begins at the printable area, so the lines of both borders are left over at its end.
int linesToSend(int band) {
    // With 6600 page lines and bands of 256, band 25 starts at 6400 and has 6600 - 190 - 6400 = 10
    // lines. Beyond the end the result is zero or negative, which stops the page loop.
    const PageInfo& info = *Page_Head->pPageInfo;
    return std::min(info.linesPerBand, info.pageLines - 2 * kBorder - band * info.linesPerBand);
}

bool outputBand(int band, bool colourPage) {
    if (out_PrepareBand(band, colourPage)) out_OutputStrip(band);
    band_DisableScreenIndex();
    // Failure is read from memFailed, which also covers memory that ran out while the band was
    // being played.
    return !memoryState.memFailed;
}

}  // namespace

bool out_OutputPage() {
    memoryState.pagePhase = PagePhase::rendering;
    // Asked before the loop, since out_PrepareBand may add the colour flag to a band, and the
    // whole page must go by one answer.
    const bool colourPage = out_IsColourPage();
    Page_Head->pPageInfo->planeEnable = colourPage ? kAllPlanes : kBlackPlane;
    for (int band = 0; band < Page_Head->bandCount && linesToSend(band) > 0 && !outputState.jobCancelled; ++band) {
        if (Page_Head->bandContent[band] != 0 && !outputBand(band, colourPage)) return false;
    }
    out_EndPage();
    return true;
}

bool out_IsColourPage() {
    return std::ranges::any_of(displayLists.bandContentFlags, [](uint16_t flags) { return flags & kBandHasColour; });
}

bool out_PrepareBand(int band, bool colourPage) {
    // With 26 bands, band 24 reserves 2 * 655360 = 1310720 bytes. Images are decompressed to the
    // heap just when the cache total and this reserve together stay below the remaining budget.
    const int64_t reserve = (Page_Head->bandCount - band) * kBandReserveBytes;
    img_SetDecompressToHeap(int64_t(img_CacheTotalBytes()) + reserve < memBudget.remaining());

    uint16_t& flags = displayLists.bandContentFlags[band];
    if (flags & kBandReadsDest) flags &= uint16_t(~kBandIsOpaque);
    // A group makes its band a colour band on any page; reading the destination does so on a
    // colour page alone.
    if ((flags & kBandHasGroup) || (colourPage && (flags & kBandReadsDest))) flags |= kBandHasColour;
    Page_Head->pBandStore->blackOnly[band] = !(flags & kBandHasColour);
    return !(flags & kBandHasOwnScreen) || band_EnableScreenIndex();
}

void out_OutputStrip(int band) {
    // The buffers are shared by the bands, so the rows of the previous one must go before this one
    // is played.
    band_ClearRaster();
    band_WalkItemsA(Page_Head->pBandStore->itemLists[band].first);
    const int lines = linesToSend(band);
    if (lines < 1 || memoryState.memFailed) return;

    int skipped = 0;
    while (skipped < lines - 1 && band_IsWhiteRow(skipped)) ++skipped;
    // Counted in pixels: the tag plane has one entry a pixel and the RGB buffer three. With rows
    // of 5120 pixels, 5 skipped rows give pixel 25600 and RGB offset 76800.
    const size_t firstPixel = size_t(skipped) * page_LinePixels();
    const int firstLine = band * page.linesPerBand + skipped;
    dbg_Trace("Page_Head->pPageInfo->linesPerBand = %d,%d,%d", page.linesPerBand, firstLine, lines - skipped);
    out_SendStrip(&bandBuffers.BandRgbBuffer[3 * firstPixel], firstLine, lines - skipped,
                  &bandBuffers.BandTagPlane[firstPixel]);
    band_MarkRowsSent(skipped, lines - skipped);
}

}  // namespace vesk
