// A glyph bitmap at device resolution, as the display lists refer to it.
#pragma once

#include <array>
#include <cstdint>

namespace vesk {

// Followed in memory by `height` one-bit rows of wordsForBits(width) words.
struct CachedGlyph {
    CachedGlyph* pNext;
    uint32_t pageStampUsed;
    uint16_t charCode;
    bool vertical;
    uint8_t lastBand;  // raised by the display-list writer
    int16_t xOffset;   // from the pen to the left column
    int16_t yOffset;   // from the top row down to the pen
    uint16_t width;
    uint16_t height;
    std::array<uint32_t, 4> key;  // the bit patterns of the glyph matrix

    uint32_t* rows() { return reinterpret_cast<uint32_t*>(this + 1); }
    const uint32_t* rows() const { return reinterpret_cast<const uint32_t*>(this + 1); }
};

}  // namespace vesk
