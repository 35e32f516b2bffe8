// The media that a page can name, and their sizes.
#pragma once

#include <cstdint>
#include <span>

#include "base/page.h"

namespace vesk {

// The unprintable border of every medium, in pixels.
constexpr int kBorder = 95;

constexpr uint32_t kCustomPaperIndex = 22;

// A row of MediaSizeTable, in 600-dpi pixels: the eleven media upright, the same on their side, and the custom size.
struct MediaRow {
    uint32_t paperIndex;
    int width, height;
    PixelBox margins;
    int depthCode;
};

// All zero for a paper index that has no row.
MediaRow page_MediaRow(uint32_t paperIndex);
int page_MediaLines(uint32_t paperIndex, uint32_t resolutionCode);
int page_MediaLineBits(uint32_t paperIndex, uint32_t resolutionCode);

uint32_t page_PaperIndex(uint8_t mediaCode, bool rotatedFeed);
bool page_IsFeedTurnable(uint8_t mediaCode);

// Also stores the medium's PaperSizeID in the job record. An unknown name gives a code above kCustomMedia.
uint8_t page_MediaCodeOfName(std::span<const uint8_t> name);

inline void page_ResetResolution() { page.resolutionCode = kResolution600; }

int page_CustomPixels(float length, Measure units);

}  // namespace vesk
