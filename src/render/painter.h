// The span painter. Every pixel of a band is written here, and every span meets the band's limits here.
#pragma once

#include "render/pixel_runs.h"
#include "render/player.h"

namespace vesk {

// The tile of the pattern group being played.
struct PatternGroupState {
    const uint8_t* tileData = nullptr;
    int tileKind = 3;  // bytes per pixel
    int windowX0 = 0, windowY0 = 0;
    int tileWidth = 1, tileHeight = 1;
};

inline PatternGroupState patternGroup;

// Pixels that the mask pass has marked in the band, counted once for every span that covers them.
inline uint32_t markedPixelCount = 0;

// The plain pixel rule under the player's ROP and transparency modes, with rop_PatternA as the pattern. The faster
// loops are all special cases of it.
void band_RgbRopPixel(uint8_t* pixel, Rgb source);

// With the source and the pattern constant, every raster operation comes to (D & keep) ^ flip.
struct Ink {
    Rgb keep, flip;
};

// Where the pattern operand comes from.
enum class Pattern { brush, tile };

// Made for one object, from the player's state at that moment.
class SpanPainter {
public:
    SpanPainter(Tag tag, Pattern pattern, Rgb source = 0);

    // In the mask pass an object that paints the same bits whatever lies below needs no marks.
    bool isIdle() const { return loop_ == Loop::idle; }
    bool onlyMarks() const { return loop_ == Loop::mark; }

    // Columns x0..x1 of page line y, as far as they lie within the player's clip.
    void operator()(int y, int x0, int x1) const {
        if (!limit(y, x0, x1)) return;
        if (!isPlainFill_) return paintSpan(y, x0, x1, nullptr);
        const int first = offsetOf(y, x0);
        band_MarkDirty(y - bandTop_, first, first + x1 - x0);
        fillPixels(rgb_ + 3 * first, x1 - x0 + 1, flip_);
        fillBytes(tags_ + first, x1 - x0 + 1, uint8_t(tag_));
    }

    void paintBox(const PixelBox& box) const;
    // A span with a source colour for each pixel, the first of which belongs to x0.
    void paintPixels(int y, int x0, int x1, const uint8_t* rgb) const;
    // The pixels of `box` whose bit is set; `rows` starts at the row for box.top and the bit for column objectX.
    void paintBits(const PixelBox& box, const uint32_t* rows, size_t wordsPerRow, int objectX) const;

private:
    enum class Loop { idle, mark, keep, fill, combine, copyTile, perPixel };

    bool limit(int y, int& x0, int& x1) const {
        x0 = std::max(x0, clip_.left);
        x1 = std::min(x1, clip_.right);
        return x0 <= x1 && y >= clip_.top && y <= clip_.bottom;
    }

    int offsetOf(int y, int x) const { return (y - bandTop_) * rowPixels_ + x; }

    template <class PaintRow>
    void forEachPlainRow(const PixelBox& box, PaintRow&& paintRow) const;
    Loop chooseLoop() const;
    void paintSpan(int y, int x0, int x1, const uint8_t* rgb) const;
    void paintRun(int y, int x0, int count, const uint8_t* rgb) const;
    void paintEachPixel(uint8_t* out, int y, int x0, int count, const uint8_t* rgb) const;
    void tagRun(int offset, int count) const;

    PixelBox clip_ = bandPlayer.clip;
    int bandTop_ = bandPlayer.band.bandTop;
    int rowPixels_ = bandPlayer.band.wordsPerRow * 32;
    uint8_t* rgb_ = bandBuffers.BandRgbBuffer.data();
    uint8_t* tags_ = bandBuffers.BandTagPlane.data();
    Tag tag_;
    Pattern pattern_;
    Rgb source_;
    Ink ink_;
    ColourRun flip_;
    Loop loop_;
    bool copiesSource_;
    bool overlays_;
    uint8_t screenIndex_;
    bool isPlainFill_;
};

// Sets bits x0..x1 of a row of BandPaintedMask and counts them.
void band_OrSpanBits(uint32_t* row, int x0, int x1);

}  // namespace vesk
