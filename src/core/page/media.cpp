/*
 * Turns media codes, media names and custom lengths into paper indexes and pixel sizes. One table
 * lists the media by code, and a second, built from it at compile time, holds a row for each paper
 * index. The size queries read that second table at 600 dpi and scale the result to a resolution
 * code, while the name search works on the first and updates the job record.
 */
#include "core/page/media.h"

#include <array>
#include <string_view>

#include "base/job_record.h"

namespace vesk {
namespace {

struct Medium {
    std::string_view name;
    int32_t paperSizeId;
    int width, height;
};

// By media code. Other producers number these differently; the host relies on this order.
constexpr Medium mediaExtentTable[] = {
    {"Letter", 4, 5100, 6600},
    {"Legal-13", 6, 5100, 7800},
    {"Legal-14", 7, 5100, 8400},
    {"Executive", 5, 4350, 6300},
    {"A4", 1, 4960, 7016},
    {"B5", 2, 4299, 6070},
    {"A5", 3, 3496, 4960},
    {"DL", 12, 2598, 5196},
    {"C5", 11, 3826, 5409},
    {"Envelope Com-10", 9, 2475, 5700},
    {"Envelope Monarch", 10, 2325, 4500},
    {"Custom", 0, 5100, 6600},
};

// These two are positions in mediaExtentTable and must move with its rows.
constexpr uint8_t kDlMedia = 7;
constexpr uint8_t kMonarchMedia = 10;

constexpr auto MediaSizeTable = [] {
    std::array<MediaRow, kCustomPaperIndex + 1> table{};
    const auto setRow = [&table](uint32_t index, int width, int height) {
        table[index] = {index, width, height, {kBorder, kBorder, kBorder, kBorder}, 2};
    };
    // A4 has code 4, so row 4 is 4960 by 7016 and row 15 is 7016 by 4960.
    for (uint32_t code = 0; code < kCustomMedia; ++code) {
        setRow(code, mediaExtentTable[code].width, mediaExtentTable[code].height);
        setRow(code + kCustomMedia, mediaExtentTable[code].height, mediaExtentTable[code].width);
    }
    setRow(kCustomPaperIndex, mediaExtentTable[kCustomMedia].width, mediaExtentTable[kCustomMedia].height);
    return table;
}();

// Dots per inch, by resolution code.
constexpr std::array<PixelPoint, 8> ResolutionTable = {
    {{301, 301}, {300, 600}, {600, 600}, {1200, 1200}, {2400, 2400}, {1200, 600}, {2400, 600}, {2400, 1200}}};

// Adding 300 before the division by 600 rounds to the nearest pixel: 5100 at code 0 is 5100 * 301
// / 600 = 2558.5 and gives 2559. The code must be below 8.
int atResolution(int pixels, uint32_t resolutionCode) {
    return (pixels * ResolutionTable[resolutionCode].x + 300) / 600;
}

// Folds ASCII letters alone, whatever the locale; lengths must match too.
bool equalIgnoringCase(std::span<const uint8_t> a, std::string_view b) {
    const auto upper = [](int letter) { return letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter; };
    return std::ranges::equal(a, b, {}, upper, upper);
}

}  // namespace

MediaRow page_MediaRow(uint32_t paperIndex) {
    return paperIndex < MediaSizeTable.size() ? MediaSizeTable[paperIndex] : MediaRow{};
}

int page_MediaLines(uint32_t paperIndex, uint32_t resolutionCode) {
    return atResolution(page_MediaRow(paperIndex).height, resolutionCode);
}

int page_MediaLineBits(uint32_t paperIndex, uint32_t resolutionCode) {
    const MediaRow size = page_MediaRow(paperIndex);
    // depthCode 2 shifts by one, so 5100 pixels become 10200 bits. The lower limit of 0 is for the
    // all-zero row, where the shift would otherwise be by -1.
    return atResolution(size.width, resolutionCode) << std::max(size.depthCode - 1, 0);
}

// Custom has a single row, whichever way it is fed. Medium 10 gives index 10 upright and 21 when
// turned.
uint32_t page_PaperIndex(uint8_t mediaCode, bool rotatedFeed) {
    if (mediaCode == kCustomMedia) return kCustomPaperIndex;
    return rotatedFeed ? mediaCode + kCustomMedia : mediaCode;
}

bool page_IsFeedTurnable(uint8_t mediaCode) {
    return mediaCode == kDlMedia || mediaCode == kMonarchMedia || mediaCode == kCustomMedia;
}

uint8_t page_MediaCodeOfName(std::span<const uint8_t> name) {
    const Medium* medium = std::ranges::find_if(
        mediaExtentTable, [name](const Medium& listed) { return equalIgnoringCase(name, listed.name); });
    // A name that is not found leaves PaperSizeID as it was, and the pointer to the table's end
    // then gives 12. "Custom" is found like the rest and gives kCustomMedia.
    if (medium != std::end(mediaExtentTable)) printJobInfo.PaperSizeID = medium->paperSizeId;
    return uint8_t(medium - mediaExtentTable);
}

// The result is at 600 dpi: 1 inch and 254 tenths of a millimetre both give 600. Units other than
// inch and millimetre are taken as tenths.
int page_CustomPixels(float length, Measure units) {
    switch (units) {
        case Measure::inch: return toInt(length * 600);
        case Measure::millimetre: return toInt(length * 600 / 25.4);
        default: return toInt(length * 600 / 254);
    }
}

}  // namespace vesk
