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

enum class SpanLoop {
    idle,  // in the mask pass, an object that paints the same bits whatever lies below; or a group without a tile
    mark,
    keep,  // only the tags change
    fill,
    combine,
    copyTile,
    perPixel,
};

// How one object is painted, chosen once from the player's state.
struct SpanPainter {
    Tag tagByte;
    Pattern pattern;
    Rgb source;
    Ink ink;
    ColourRun flip{ink.flip};
    SpanLoop loop = SpanLoop::idle;
    bool copiesSource = false;
    bool overlays = false;        // the tag depends on the tag below
    bool isPlainFill = false;     // a fill with nothing else to see to
    bool indexesScreens = false;  // writes screenIndex, 0 for no set included, beside each tag
    uint8_t screenIndex = 0;

    PixelBox clip = bandPlayer.clip;
    int bandTop = bandPlayer.band.bandTop;
    int rowPixels = bandPlayer.band.wordsPerRow * 32;
    uint8_t* rgb = bandBuffers.BandRgbBuffer.data();
    uint8_t* tags = bandBuffers.BandTagPlane.data();

    int offsetOf(int y, int x) const { return (y - bandTop) * rowPixels + x; }

    // Cuts a span to the clip; false when nothing is left.
    bool limit(int y, int& x0, int& x1) const {
        x0 = std::max(x0, clip.left);
        x1 = std::min(x1, clip.right);
        return x0 <= x1 && y >= clip.top && y <= clip.bottom;
    }
};

SpanPainter band_ChoosePainter(Tag tag, Pattern pattern, Rgb source = 0);

// A span within the clip, in the form that the band is being played in. `sources` is null, or has a colour for each
// pixel.
void band_RgbFillSpanMasked(const SpanPainter& painter, int y, int x0, int x1, const uint8_t* sources = nullptr);

// The rest paint as much as lies within the clip. A span is columns x0..x1 of page line y.
inline void band_RgbSpanBrush(const SpanPainter& painter, int y, int x0, int x1) {
    if (!painter.limit(y, x0, x1)) return;
    if (!painter.isPlainFill) return band_RgbFillSpanMasked(painter, y, x0, x1);
    const int first = painter.offsetOf(y, x0);
    band_MarkDirty(y - painter.bandTop, first, first + x1 - x0);
    fillPixels(painter.rgb + 3 * first, x1 - x0 + 1, painter.flip);
    fillBytes(painter.tags + first, x1 - x0 + 1, uint8_t(painter.tagByte));
}

// With a source colour for each pixel, the first of which belongs to x0.
void band_RgbPaintSpan(const SpanPainter& painter, int y, int x0, int x1, const uint8_t* sources);
void band_RgbPaintBox(const SpanPainter& painter, const PixelBox& box);

// Plain boxes that come one after another, as those of charts and tables do, are held back and then painted from the
// last to the first, each only where no later one lies, so that every pixel is written once however often they
// overlap; while they wait, those that later ones cover whole are forgotten. A plain fill does not read what it covers,
// so the band is as if they had been painted in order. Anything else that paints, and the end of the band, must first
// paint the held boxes.
void band_RgbHoldPlainBox(const SpanPainter& painter, const PixelBox& box);
void band_RgbPaintHeldBoxes();
// The pixels of `box` whose bit is set; `rows` starts at the row for box.top and the bit for column objectX.
void band_RgbPaintGlyphRows(const SpanPainter& painter, const PixelBox& box, const uint32_t* rows, size_t wordsPerRow,
                            int objectX);

// Sets bits x0..x1 of a row of BandPaintedMask and counts them.
void band_OrSpanBits(uint32_t* row, int x0, int x1);

}  // namespace vesk
