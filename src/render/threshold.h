// The threshold rule, by which cells, tiles, images and contone bands all turn levels into the bits of a plane.
#pragma once

#include "base/page.h"
#include "raster/color/screen.h"

namespace vesk {

// The thresholds that the pixels of one line meet, from column x on. Neither `line` nor x is negative.
class ThresholdCursor {
public:
    ThresholdCursor(const PlaneScreen& screen, int line, int x)
        : row_(screen.thresholds + size_t(line % screen.height) * screen.width),
          width_(screen.width),
          column_(x % screen.width) {}

    uint8_t next() {
        const uint8_t threshold = row_[column_];
        if (++column_ == width_) column_ = 0;
        return threshold;
    }

    // Passes over `count` pixels.
    void skip(int count) {
        column_ += count % width_;
        if (column_ >= width_) column_ -= width_;
    }

    // The plane word of the next 32 pixels, whose levels are level(0) to level(31).
    template <class Level>
    uint32_t nextWord(Level&& level) {
        uint32_t bits = 0;
        for (int i = 0; i < 32; ++i) bits = bits << 1 | (level(i) >= next());
        return bits;
    }

private:
    const uint8_t* row_;
    int width_;
    int column_;
};

// At a pixel of the page, whose lines have a phase.
inline ThresholdCursor ht_ThresholdsAt(const PlaneScreen& screen, int x, int y) {
    return {screen, y + page.htPhaseY, x};
}

constexpr void replaceBits(uint32_t& word, uint32_t mask, uint32_t bits) { word = (word & ~mask) | (bits & mask); }

}  // namespace vesk
