#include "core/page/plane_output.h"

#include <cstring>

#include "base/hooks.h"
#include "base/trace.h"
#include "core/page/page_geometry.h"
#include "core/page/page_output.h"
#include "core/page/page_record.h"
#include "core/page/plane_items.h"
#include "core/page/plane_order.h"
#include "planes/engines.h"
#include "planes/halftoner.h"
#include "raster/seed_rows.h"
#include "render/image_screen.h"
#include "render/painter.h"
#include "render/screen_index.h"
#include "vector/list/writer.h"

namespace vesk {
namespace {

using PlaneBandBuffer = Block<uint32_t>;
using PlanesBySlot = std::array<uint32_t*, kPlaneCount>;

constexpr uint16_t kAnyContent = 0xFF;

BandStore& store() { return *Page_Head->pBandStore; }
const BandItemBlock* itemsOf(int band) { return store().itemLists[band].first; }
bool hasContent(int band, uint16_t flags) { return (displayLists.bandContentFlags[band] & flags) != 0; }
int planeCountOf(int band) { return hasContent(band, kBandHasColour) ? kPlaneCount : 1; }
size_t planeWords() { return size_t(page.wordsPerRow) * page.linesPerBand; }

// Whatever a mode has set for the players is gone when its band is done.
struct ModeScope {
    ModeScope() = default;
    explicit ModeScope(OutputMode mode) { halftoner.outputMode = mode; }
    ModeScope(const ModeScope&) = delete;
    ~ModeScope() {
        halftoner = {.planeOutputRequest = halftoner.planeOutputRequest};
        bandMode = {};
        imageScreening = {};
        planePassA = {};
        planePassB = {};
        planeWalkSetUp = {};
    }
};

uint32_t* newPlane(int band, int slot) {
    return (store().bandPlanes[band][slot] = PlaneBandBuffer::zeroed(kPlaneBufferWords)).data();
}

bool newPlanes(int band, PlanesBySlot& planes) {
    for (int slot = 0; slot < planeCountOf(band); ++slot) planes[slot] = newPlane(band, slot);
    return !memoryState.memFailed;
}

bool keepCopy(int band, int slot, const void* bits) {
    uint32_t* plane = newPlane(band, slot);
    if (plane) std::memcpy(plane, bits, planeWords() * sizeof(uint32_t));
    return plane != nullptr;
}

// One pass can screen images into all planes, as long as nothing else has to go between them.
void paintPlanes(int band, const PlanesBySlot& planes) {
    out_PrepareBandCells(band);
    const bool onlyImages = !hasContent(band, kBandHasMask | kBandHasVector) && hasContent(band, kBandHasImage);
    const int passes = onlyImages ? 1 : planeCountOf(band);
    for (int pass = 0; pass < passes; ++pass) {
        for (int slot = 0; slot < kPlaneCount; ++slot) {
            imageScreening.planes[planeOrderTable[slot]] = onlyImages || slot == pass ? planes[slot] : nullptr;
        }
        bandMode = {PaintForm::screened, pass == passes - 1};
        planePassA = {.bColorBand = hasContent(band, kBandHasColour), .curPlane = planeOrderTable[pass]};
        planeWalkSetUp.bandBuffer = planes[pass];
        band_WalkPlaneItems(itemsOf(band));
    }
}

void playInColour(int band, PaintForm form) {
    bandMode = {form, false};
    band_WalkItemsA(itemsOf(band));
}

void markContone(int band) {
    std::ranges::fill(bandBuffers.BandPaintedMask, 0);
    markedPixelCount = 0;
    playInColour(band, PaintForm::maskPass);
    halftoner.bandContentBox = out_MeasureContentBox();
}

void halftoneContone(int band, const PlanesBySlot& planes) {
    halftoner.tagEnable = true;
    halftoner.planeCount = planeCountOf(band);
    ht_ExtractNeutralGrey();
    color_RgbToCmykBandCached(bandBuffers.BandRgbBuffer.data(), bandBuffers.BandCmykBuffer.data(),
                              halftoner.bandContentBox);
    color_FreeConvertedColours();
    ht_CheckNeutralBuffers();
    halftoner.htPlaneBits = planes;
    ht_HalftoneBand(band);
}

bool walkBandPlane(int band, int planeNumber) {
    const ModeScope scope{};
    PlaneBandBuffer& strip = planeWalk.stripBuffers[planeNumber];
    if (!strip) strip = PlaneBandBuffer::allocate(kPlaneBufferWords);
    if (!strip) return false;
    std::ranges::fill(strip, 0);
    planeWalkSetUp.bandBuffer = strip.data();
    planePassB = {.bUseRop = Page_Head->bandContent[band] != 0, .planeNumber = planeNumber};
    return band_WalkItemsB(itemsOf(band)) && keepCopy(band, planeNumber, strip.data());
}

// The new list begins with the state word in force, since a player starts from the default one.
bool restartBand(int band) {
    band_FreeItemList(store().itemLists[band]);
    BandDisplayList& list = displayLists.bands[band];
    const DlCommand stateWord = std::exchange(writer.bands[band], {}).bandLastState;
    writer.bands[band].bandLastState = stateWord;
    if (!band_DlPutWord(list, stateWord)) return false;
    list.commandCount = 1;
    return true;
}

}  // namespace

bool out_RenderBandRegions(int band) {
    const ModeScope scope(OutputMode::planeRegions);
    band_MarkAllDirty();
    PlanesBySlot regions{};
    for (int slot = 0; slot < planeCountOf(band); ++slot) {
        regions[slot] = reinterpret_cast<uint32_t*>(bandBuffers.BandRgbBuffer.data()) + slot * kPlaneBufferWords;
        std::fill_n(regions[slot], planeWords(), 0);
    }
    paintPlanes(band, regions);
    for (int slot = 0; slot < planeCountOf(band); ++slot) keepCopy(band, slot, regions[slot]);
    return !memoryState.memFailed;
}

bool out_RenderBandPlanes(int band) {
    const ModeScope scope(OutputMode::planes);
    PlanesBySlot planes{};
    if (newPlanes(band, planes)) paintPlanes(band, planes);
    return !memoryState.memFailed;
}

bool out_RenderBandHalftone(int band) {
    const ModeScope scope(OutputMode::halftone);
    markContone(band);
    if (markedPixelCount > planeWords() * 32 / 2) {
        bandMode = {};
        out_OutputStrip(band);
        return !memoryState.memFailed;
    }
    PlanesBySlot planes{};
    if (!newPlanes(band, planes)) return false;
    band_ClearRaster();
    if (markedPixelCount > 0) playInColour(band, PaintForm::masked);
    imageScreening.combines = true;
    paintPlanes(band, planes);
    if (markedPixelCount > 0) halftoneContone(band, planes);
    return !memoryState.memFailed;
}

bool out_WalkBandPlanes(int band) {
    const ModeScope scope(OutputMode::planeWalk);
    band_WalkPlaneItems(itemsOf(band));
    return !memoryState.memFailed;
}

void out_PrepareBandCells(int band) {
    const PlanePassA callers =
        std::exchange(planePassA, {.bPrePass = true, .bColorBand = hasContent(band, kBandHasColour)});
    band_WalkPlaneItems(itemsOf(band));
    planePassA = callers;
}

PixelBox out_MeasureContentBox() {
    PixelBox box{};
    const uint32_t* marks = bandBuffers.BandPaintedMask.data();
    for (int row = 0; row < page.linesPerBand; ++row) {
        for (int x = 0; x < 32 * page.wordsPerRow; x += 32) {
            const PixelBox word = {x, row, x + 32, row + 1};
            if (*marks++ != 0) box = box == PixelBox{} ? word : enclosing(box, word);
        }
    }
    return box;
}

bool out_WalkPagePlanes() {
    dbg_Trace("Entercheckinpage");
    bool complete = true;
    for (int band = 0; band < Page_Head->bandCount; ++band) {
        for (int plane = 0; plane < planeCountOf(band) && itemsOf(band); ++plane) {
            complete = complete && walkBandPlane(band, plane);
        }
    }
    out_FreeStripBuffers();
    return complete;
}

bool out_EndPlanePage() {
    if (!page_BuildPageRecord()) return false;
    halftoner.planeOutputRequest = true;
    page_SetupBands();
    const bool colourPage = out_IsColourPage();
    for (int band = 0; band < page.bandCount; ++band) {
        if (!hasContent(band, kAnyContent)) continue;
        band_ClearRaster();
        const bool restarted = out_PrepareBand(band, colourPage) && restartBand(band);
        band_DisableScreenIndex();
        if (!restarted) return false;
    }
    return true;
}

void out_ReplayRectangles(std::span<const PixelBox> rectangles) {
    for (const PixelBox& rectangle : rectangles) {
        band_NoOpHookA();
        for (int y = rectangle.top; y <= rectangle.bottom; ++y) band_NoOpHookB();
    }
}

std::span<const uint8_t> band_CompressPlane(int band, int slot) {
    const PlaneBandBuffer& plane = store().bandPlanes[band][slot];
    if (!plane) return {};
    const std::span rows(reinterpret_cast<const uint8_t*>(plane.data()), size_t(page_BandPlaneBytes()));
    const std::span<uint8_t> out = bandBuffers.BandCmykBuffer.span();
    return out.first(band_EncodeSeedRows(rows, Page_Head->pPageInfo->bytesPerLine, out));
}

void band_ClearGreyPlane() { std::ranges::fill(bandBuffers.BandGreyPlane, uint8_t(0)); }

bool band_ClearScratchIfFlagged(int band, uint16_t contentFlags) {
    if (!hasContent(band, contentFlags)) return false;
    std::ranges::fill(bandBuffers.BandCmykBuffer.span().last(kBytePlaneBytes), uint8_t(0));
    return true;
}

}  // namespace vesk
