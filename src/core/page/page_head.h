// The descriptor of the page in flight, from BeginPage to the end of its output.
#pragma once

#include <array>
#include <cstdint>

#include "base/page.h"

namespace vesk {

struct BandStore;

constexpr uint32_t kDefaultMediaType = 7;

struct PageInfo {
    uint32_t resolutionCode = kResolution600;
    uint32_t paperIndex = 0;
    int linesPerBand = 256;
    int bytesPerLine = 640;  // of a one-bit plane
    int pageLines = 0;
    uint32_t mediaType = kDefaultMediaType;
    uint16_t pageCopies = 1;
    uint32_t planeEnable = 0;  // a bit for each plane
};

struct PageHead {
    PageInfo* pPageInfo = nullptr;
    int bandCount = 25;
    std::array<uint32_t, kMaxBands> bandContent{};  // two bits for each plane
    BandStore* pBandStore = nullptr;
};

// Null between pages.
inline PageHead* Page_Head = nullptr;

void out_InitStripRing();
PageHead& out_NextStripRecord();

// Prepares Page_Head with a new BandStore, unless that has been done; false when memory has run out.
bool page_InitPageHead();

inline int page_LinePixels() { return Page_Head->pPageInfo->bytesPerLine * 8; }
inline int page_BandPlaneBytes() { return Page_Head->pPageInfo->bytesPerLine * Page_Head->pPageInfo->linesPerBand; }

}  // namespace vesk
