// A character's bitmap at the resolution of its font, which is what glyphs are built from.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk {

struct CharBitmap {
    int16_t left;  // from the pen to the left column
    int16_t top;   // from the top row down to the pen
    uint16_t width;
    uint16_t height;
    const uint8_t* rows = nullptr;  // the top bit of a byte is its leftmost pixel

    size_t rowBytes() const { return (size_t(width) + 7) / 8; }
};

}  // namespace vesk
