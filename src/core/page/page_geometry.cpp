/*
 * Works out a page's raster size, bands, phases and printable box from its medium, orientation and
 * feed. page_SetupGeometry runs the steps in a fixed order: margins, upright size, turn, limits,
 * bands, and then the phases and the box, which depend on the final width and height. Results go
 * to the page state and to the descriptor at Page_Head, which must exist beforehand. Margins
 * turned for a page stay in the job record until page_RestoreMargins is called.
 */
#include "core/page/page_geometry.h"

#include <optional>

#include "base/bit_rows.h"
#include "base/error.h"
#include "base/job_record.h"
#include "base/trace.h"
#include "core/page/media.h"
#include "core/page/page_head.h"

namespace vesk {
namespace {

constexpr int kWidestCustomPage = 7014;
constexpr int kMirroredMarginsDuplexMode = 4;
// Indexed by resolution code.
constexpr int kLinesPerBandAtResolution[] = {512, 512, 256, 128, 64, 128, 64, 64};

// Holds a value just while the job record has turned margins in it.
std::optional<PageMargins> unturnedMargins;

// Must run at most once before page_RestoreMargins, or the turned margins would be saved as the
// job's own. The 95-pixel border moves from one edge to the other along with the turn.
void turnMargins() {
    const PageMargins own = printJobInfo.pageMargins;
    unturnedMargins = own;
    printJobInfo.pageMargins = {int16_t(own.bottom - kBorder), own.left, int16_t(own.top + kBorder), own.right};
}

void limitHeight(int mostLines) {
    if (page.height <= mostLines) return;
    error_AddWarning(Error::IllegalMediaSize);
    page.height = mostLines;
}

void setUprightSize() {
    if (page.mediaCode != kCustomMedia) {
        const MediaRow size = page_MediaRow(page.mediaCode);
        page.width = page.sheetWidth = size.width;
        page.height = page.sheetHeight = size.height;
        return;
    }
    page.sheetWidth = page_CustomPixels(page.customMediaWidth, page.customMediaUnits);
    page.sheetHeight = page_CustomPixels(page.customMediaHeight, page.customMediaUnits);
    // The sheet keeps the computed size, but the raster has at least one pixel each way. A width
    // of 0 would give rows of no words and a division by zero in linesPerBand.
    page.width = std::max(page.sheetWidth, 1);
    page.height = std::max(page.sheetHeight, 1);
}

// A custom raster is cut to what the printer prints across and the bands hold down, after a turned feed has turned it.
void limitCustomRaster() {
    if (page.mediaCode != kCustomMedia) return;
    page.width = std::min(page.width, kWidestCustomPage);
    limitHeight(kMaxBands * kLinesPerBandAtResolution[page.resolutionCode]);
}

// A turned feed halves the band, for example from 256 lines to 128. Wide rows can lower it
// further, so that lines times row pixels stay within kBandPixels; wordsPerRow must be set before
// this.
int linesPerBand() {
    const int usual = kLinesPerBandAtResolution[page.resolutionCode] / (page.rotatedFeed ? 2 : 1);
    return std::min(usual, kBandPixels / (page.wordsPerRow * 32));
}

uint32_t mediaTypeOf(uint8_t mediaSource) {
    switch (mediaSource) {
        case 2: return 9;
        case 3: return 0;
        case 4: return 1;
        case 5: return 3;
        case 6: return 10;
        default: return kDefaultMediaType;
    }
}

// Where the 16-pixel cells of screens and patterns begin, seen from the corner that a turned feed moves the origin to.
void setPhases() {
    page.rotatedPhaseX = page.rotatedPhaseY = page.htPhaseY = 0;
    if (!page.rotatedFeed) return;
    const int orientation = page.pageOrientation;
    // The phases lie between 1 and 16. A turned Monarch is 4500 wide: (4500 + 7) % 16 is 11,
    // floorMod(7 - 11, 16) is 12, and the phase is 4.
    page.rotatedPhaseX = orientation == 0 || orientation == 3 ? 16 - floorMod(7 - (page.width + 7) % 16, 16) : 1;
    if (orientation < 2) return;
    // With the turned Monarch's height of 2325 the remainder is 12, floorMod(-20, 16) is 12 and
    // the phase is 4; htPhaseY is then floorMod(-2, 16) = 14.
    page.rotatedPhaseY = 16 - floorMod(-((page.height + 7) % 16) - 8, 16);
    page.htPhaseY = floorMod(page.rotatedPhaseY - 6, 16);
}

PixelBox printableBox() {
    const PageMargins margins = printJobInfo.pageMargins;
    const DriverData& driver = printJobInfo.driverData;
    // pagesFinished counts the pages before this one, so in a job of three pages the first two are
    // mirrored and the last is not.
    const bool mirrored =
        driver.duplexMode == kMirroredMarginsDuplexMode && session.pagesFinished < driver.pageTotal - 1;
    const int right = page.width - kBorder - (mirrored ? margins.left + kBorder : margins.right);
    const int bottom = page.height - kBorder - (mirrored ? margins.top + kBorder : margins.bottom);
    // The box includes its right and bottom edges. Letter without margins ends at 5100 - 95 =
    // 5005, and margins wider than the page leave a box one pixel across instead of a negative
    // one.
    return {0, 0, std::clamp(right, 0, page.width - 1), std::clamp(bottom, 0, page.height - 1)};
}

}  // namespace

void page_SetupGeometry() {
    page_ResetResolution();
    page.rotatedFeed = page_IsFeedTurnable(page.mediaCode) && printJobInfo.driverData.turnedFeed == 1;
    // Odd orientations keep their margins as they are.
    if (page.rotatedFeed && page.pageOrientation % 2 == 0) turnMargins();
    setUprightSize();
    if (page.rotatedFeed) {
        std::swap(page.width, page.height);
        std::swap(page.sheetWidth, page.sheetHeight);
    }
    limitCustomRaster();
    page_SetupBands();
    setPhases();
    page.pageClipBox = printableBox();
}

void page_SetupBands() {
    page.wordsPerRow = wordsForBits(page.width);
    page.linesPerBand = linesPerBand();
    dbg_Trace("job_linesPerBand = %d", page.linesPerBand);
    // linesPerBand may have come out below the usual number for a wide row, so the height is
    // limited again with the real one.
    limitHeight(kMaxBands * page.linesPerBand);
    // Rounds up: 257 lines in bands of 256 need two bands.
    page.bandCount = (page.height + page.linesPerBand - 1) / page.linesPerBand;

    PageInfo& info = *Page_Head->pPageInfo;
    info.resolutionCode = page.resolutionCode;
    info.paperIndex = page_PaperIndex(page.mediaCode, page.rotatedFeed);
    info.linesPerBand = page.linesPerBand;
    info.bytesPerLine = page.wordsPerRow * 4;
    // A listed medium takes its lines from its table row, the turned row for a turned feed. Custom
    // takes the raster height, since its row holds just a placeholder size.
    info.pageLines =
        info.paperIndex == kCustomPaperIndex ? page.height : page_MediaLines(info.paperIndex, page.resolutionCode);
    info.mediaType = mediaTypeOf(page.mediaSource);
    // An exact multiple counts one band too many; out_OutputPage stops before it because no lines
    // are left to send there.
    Page_Head->bandCount = std::min(info.pageLines / info.linesPerBand + 1, kMaxBands);
}

void page_RestoreMargins() {
    if (unturnedMargins) printJobInfo.pageMargins = *unturnedMargins;
    unturnedMargins.reset();
}

}  // namespace vesk
