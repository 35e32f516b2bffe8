// The geometry of the open page as the drawing code sees it, in 600-dpi device pixels, and the page counters.
#pragma once

#include <cstdint>

#include "base/geometry.h"
#include "base/session.h"

namespace vesk {

constexpr int kMaxBands = 120;
constexpr int kBandPixels = 1310720;  // what the band buffers hold
constexpr uint8_t kCustomMedia = 11;

// The device resolution codes. Pages are only ever made at 600 dpi.
constexpr uint32_t kResolution300 = 0;
constexpr uint32_t kResolution600 = 2;
constexpr uint32_t kResolution1200 = 3;
constexpr uint32_t kResolution1200By600 = 5;

// BeginPage guarantees: bandCount <= kMaxBands, linesPerBand * wordsPerRow * 32 <= kBandPixels, and pageClipBox lies
// within 0..width and 0..height.
struct PageGeometry {
    uint8_t mediaCode = 0;
    uint8_t mediaSource = 0;
    uint8_t requestedOrientation = 0;
    uint8_t pageOrientation = 0;
    uint8_t currentOrientation = 0;  // pageOrientation plus the quarter turns of SetPageRotation
    bool rotatedFeed = false;        // set only for media whose feed can turn
    int matrixRotation = 0;          // quarter turns applied to downloaded dither matrices
    float customMediaWidth = 0;
    float customMediaHeight = 0;
    Measure customMediaUnits = Measure::inch;
    int width = 0;  // of the raster, so after the turn of a turned feed
    int height = 0;
    // Of the sheet, turned alike: user space is laid on the whole sheet, even where the raster is cut short of it.
    int sheetWidth = 0;
    int sheetHeight = 0;
    int linesPerBand = 256;
    int bandCount = 0;  // bands that hold lines of the page
    int wordsPerRow = 0;
    PixelBox pageClipBox{};
    int rotatedPhaseX = 0;
    int rotatedPhaseY = 0;
    int htPhaseY = 0;
    uint32_t resolutionCode = kResolution600;
    uint32_t pageOriginCount = 0;
};

// Glyphs and tiles carry the stamp of the page that used them last, and may go once that page is released.
struct PageCounters {
    uint32_t pageStamp = 1;
    uint32_t pagesReleased = 0;
    int pageRecordsHeld = 0;
};

inline PageGeometry page;
inline PageCounters pageCounters;

inline void page_ResetGeometry() {
    page = {};
    pageCounters = {};
}

}  // namespace vesk
