#include "render/painter.h"

#include "base/bit_rows.h"
#include "render/image_spans.h"
#include "render/rop.h"
#include "render/screen_index.h"

namespace vesk {
namespace {

constexpr uint8_t kRopXorSource = 0x66;
constexpr uint8_t kRopAndSource = 0x88;
constexpr int kChunkPixels = 512;
constexpr int kWidestStencil = 96;  // the runs of wider objects are long enough to be filled one by one

bool isTransparent(Rgb pattern, Rgb source) {
    return source == kWhite ? bandPlayer.sourceTx : bandPlayer.paintTx && pattern == kWhite;
}

Rgb pixelRule(Rgb pattern, Rgb source, Rgb destination) {
    if (isTransparent(pattern, source)) return destination;
    return rop_Apply(bandPlayer.rop_CurrentIndex, pattern, source, destination) & kWhite;
}

Ink inkOf(Rgb source) {
    const Rgb overBlack = pixelRule(bandPlayer.brushColour, source, 0);
    return {overBlack ^ pixelRule(bandPlayer.brushColour, source, kWhite), overBlack};
}

// True when result(operand, destination) is that operand, bit for bit.
template <class Result>
bool isCopy(Result&& result) {
    return (result(0u, 0u) | result(0u, kWhite)) == 0 && (result(kWhite, 0u) & result(kWhite, kWhite)) == kWhite;
}

bool copiesPattern(Rgb source) {
    return !isTransparent(kWhite, source) && isCopy([&](Rgb p, Rgb d) { return pixelRule(p, source, d); });
}

bool copiesSource(Pattern pattern) {
    const auto copiesUnder = [](Rgb p) {
        return !isTransparent(p, 0) &&
               isCopy([&](Rgb s, Rgb d) { return rop_Apply(bandPlayer.rop_CurrentIndex, p, s, d) & kWhite; });
    };
    if (bandPlayer.sourceTx) return false;
    return pattern == Pattern::brush ? copiesUnder(bandPlayer.brushColour) : copiesUnder(0) && copiesUnder(kWhite);
}

// One period comes from the tile; the rest doubles what is already there.
void copyTileRow(uint8_t* out, int y, int x0, int count) {
    const PatternGroupState& tile = patternGroup;
    const uint8_t* row =
        tile.tileData + size_t(floorMod(y - tile.windowY0, tile.tileHeight)) * tile.tileWidth * tile.tileKind;
    const auto copy = [&](int to, int from, int pixels) {
        if (tile.tileKind == 3) return void(std::memcpy(out + 3 * to, row + 3 * from, 3 * size_t(pixels)));
        expandGrey(out + 3 * to, row + from, pixels);
    };
    const int column = floorMod(x0 - tile.windowX0, tile.tileWidth);
    const int period = std::min(count, tile.tileWidth);
    const int untilWrap = std::min(period, tile.tileWidth - column);
    copy(0, column, untilWrap);
    copy(untilWrap, 0, period - untilWrap);
    for (int done = period; done < count; done *= 2)
        std::memcpy(out + 3 * done, out, 3 * size_t(std::min(done, count - done)));
}

void combineLines(uint8_t* out, const uint8_t* pattern, const uint8_t* source, int count) {
    if (bandPlayer.paintTx || bandPlayer.sourceTx) {
        for (int i = 0; i < 3 * count; i += 3)
            storeRgb(out + i, pixelRule(loadRgb(pattern + i), loadRgb(source + i), loadRgb(out + i)));
        return;
    }
    const uint8_t code = bandPlayer.rop_CurrentIndex;
    for (int i = 0; i < 3 * count; ++i) out[i] = rop_Apply(code, pattern[i], source[i], out[i]);
}

// The loop for a transparent source under the brush. That is how producers send masks and large glyphs, which are long
// stretches of white and of one colour, so the rule is worked out only when the colour changes.
void paintUnlessWhite(uint8_t* out, const uint8_t* source, int count) {
    static const ColourRun white(kWhite);
    Rgb colour = 0;
    Ink ink = inkOf(colour);
    for (int i = 0; i < 3 * count; i += 3) {
        const Rgb next = loadRgb(source + i);
        if (next == kWhite) {
            while (i + 27 <= 3 * count && std::memcmp(source + i + 3, white.bytes, 24) == 0) i += 24;
            continue;
        }
        if (next != colour) ink = inkOf(colour = next);
        storeRgb(out + i, ink.keep == 0 ? ink.flip : (loadRgb(out + i) & ink.keep) ^ ink.flip);
    }
}

uint32_t* maskRow(int y) {
    return &bandBuffers.BandPaintedMask[size_t(y - bandPlayer.band.bandTop) * bandPlayer.band.wordsPerRow];
}

}  // namespace

void band_RgbRopPixel(uint8_t* pixel, Rgb source) {
    if (isTransparent(rop_PatternA & kWhite, source)) return;
    storeRgb(pixel, rop_TableA[bandPlayer.rop_CurrentIndex](source, loadRgb(pixel)));
}

void band_OrSpanBits(uint32_t* row, int x0, int x1) {
    setBitRun(row, x0, x1);
    markedPixelCount += x1 - x0 + 1;
}

SpanPainter::SpanPainter(Tag tag, Pattern pattern, Rgb source)
    : tag_(tag),
      pattern_(pattern),
      source_(source),
      ink_(inkOf(source)),
      flip_(ink_.flip),
      loop_(chooseLoop()),
      copiesSource_(tag == Tag::image && copiesSource(pattern)),
      overlays_(tag == Tag::image && bandMode.form == PaintForm::live &&
                (bandPlayer.rop_CurrentIndex == kRopXorSource || bandPlayer.rop_CurrentIndex == kRopAndSource)),
      screenIndex_(screenIndex.enabled() && bandMode.form != PaintForm::maskPass ? band_CurrentScreenIndex() : 0),
      isPlainFill_(loop_ == Loop::fill && bandMode.form == PaintForm::live && !overlays_ && screenIndex_ == 0) {}

SpanPainter::Loop SpanPainter::chooseLoop() const {
    if (bandMode.form == PaintForm::maskPass)
        return bandPlayer.readsDest || pattern_ == Pattern::tile ? Loop::mark : Loop::idle;
    if (pattern_ == Pattern::tile)
        return !patternGroup.tileData ? Loop::idle : copiesPattern(source_) ? Loop::copyTile : Loop::perPixel;
    return ink_.keep == 0 ? Loop::fill : ink_.keep == kWhite && ink_.flip == 0 ? Loop::keep : Loop::combine;
}

void SpanPainter::paintSpan(int y, int x0, int x1, const uint8_t* rgb) const {
    if (loop_ == Loop::idle) return;
    if (loop_ == Loop::mark) return band_OrSpanBits(maskRow(y), x0, x1);
    if (bandMode.form == PaintForm::live) return paintRun(y, x0, x1 - x0 + 1, rgb);
    forEachBitRun(maskRow(y), x0, x1, [&](int first, int last) {
        paintRun(y, first, last - first + 1, rgb ? rgb + 3 * (first - x0) : nullptr);
    });
}

void SpanPainter::paintRun(int y, int x0, int count, const uint8_t* rgb) const {
    const int offset = offsetOf(y, x0);
    band_MarkDirty(y - bandTop_, offset, offset + count - 1);
    tagRun(offset, count);
    uint8_t* out = rgb_ + 3 * offset;
    switch (rgb ? Loop::perPixel : loop_) {
        case Loop::fill: return fillPixels(out, count, flip_);
        case Loop::combine: return combinePixels(out, count, ColourRun(ink_.keep), flip_);
        case Loop::copyTile: return copyTileRow(out, y, x0, count);
        case Loop::perPixel: return paintEachPixel(out, y, x0, count, rgb);
        default: return;
    }
}

void SpanPainter::paintEachPixel(uint8_t* out, int y, int x0, int count, const uint8_t* rgb) const {
    if (rgb && copiesSource_) return void(std::memcpy(out, rgb, 3 * size_t(count)));
    if (rgb && bandPlayer.sourceTx && pattern_ == Pattern::brush) return paintUnlessWhite(out, rgb, count);
    uint8_t pattern[3 * kChunkPixels];
    uint8_t source[3 * kChunkPixels];
    if (pattern_ == Pattern::brush)
        fillPixels(pattern, std::min(count, kChunkPixels), ColourRun(bandPlayer.brushColour));
    if (!rgb) fillPixels(source, std::min(count, kChunkPixels), ColourRun(source_));
    for (int done = 0; done < count; done += kChunkPixels) {
        const int pixels = std::min(count - done, kChunkPixels);
        if (pattern_ == Pattern::tile) copyTileRow(pattern, y, x0 + done, pixels);
        combineLines(out + 3 * done, pattern, rgb ? rgb + 3 * done : source, pixels);
    }
}

// An image that is merged into text or shapes leaves a mixture, which the printer treats as vector graphics.
void SpanPainter::tagRun(int offset, int count) const {
    if (overlays_) {
        for (uint8_t& tag : std::span(tags_ + offset, count)) tag = uint8_t(tag & 2 ? Tag::vector : tag_);
    } else {
        fillBytes(tags_ + offset, count, uint8_t(tag_));
    }
    if (screenIndex_ != 0) fillBytes(&screenIndex.BandScreenIndexPlane[offset], count, screenIndex_);
}

void SpanPainter::paintPixels(int y, int x0, int x1, const uint8_t* rgb) const {
    int first = x0;
    if (limit(y, first, x1)) paintSpan(y, first, x1, rgb + 3 * (int64_t(first) - x0));
}

// Calls paintRow(pixels, tags, colour, tag) for each row of a box within the clip. It works on local copies, which the
// compiler need not load again after every store.
template <class PaintRow>
void SpanPainter::forEachPlainRow(const PixelBox& box, PaintRow&& paintRow) const {
    const ColourRun colour = flip_;
    const auto tag = uint8_t(tag_);
    const int stride = rowPixels_;
    const int width = box.right - box.left + 1;
    uint8_t* const rgb = rgb_;
    uint8_t* const tags = tags_;
    int offset = offsetOf(box.top, box.left);
    for (int row = box.top - bandTop_, last = box.bottom - bandTop_; row <= last; ++row, offset += stride) {
        band_MarkDirty(row, offset, offset + width - 1);
        paintRow(rgb + 3 * offset, tags + offset, colour, tag);
    }
}

void SpanPainter::paintBox(const PixelBox& box) const {
    const PixelBox visible = intersection(box, clip_);
    if (isEmpty(visible)) return;
    if (!isPlainFill_) {
        for (int y = visible.top; y <= visible.bottom; ++y) paintSpan(y, visible.left, visible.right, nullptr);
        return;
    }
    const size_t count = visible.right - visible.left + 1;
    forEachPlainRow(visible, [count](uint8_t* rgb, uint8_t* tags, const ColourRun& colour, uint8_t tag) {
        fillPixels(rgb, count, colour);
        fillBytes(tags, count, tag);
    });
}

void SpanPainter::paintBits(const PixelBox& box, const uint32_t* rows, size_t wordsPerRow, int objectX) const {
    const PixelBox visible = intersection(box, clip_);
    if (isEmpty(visible)) return;
    if (onlyMarks()) return paintBox(visible);
    const uint32_t* row = rows + (visible.top - box.top) * wordsPerRow;
    const int from = visible.left - objectX;
    const int to = visible.right - objectX;
    if (isPlainFill_ && from == 0 && to < kWidestStencil) {
        return forEachPlainRow(visible, [=](uint8_t* rgb, uint8_t* tags, const ColourRun& colour, uint8_t tag) mutable {
            stencilPixels(rgb, tags, std::exchange(row, row + wordsPerRow), to + 1, colour, tag);
        });
    }
    for (int y = visible.top; y <= visible.bottom; ++y, row += wordsPerRow) {
        forEachBitRun(row, from, to, [&](int first, int last) { (*this)(y, objectX + first, objectX + last); });
    }
}

void band_RgbSpanSource(int y, int x0, int x1) {
    SpanPainter(Tag::image, Pattern::brush, bandPlayer.sourceColour)(y, x0, x1);
}

void band_RgbSpanTiled(int y, int x0, int x1) {
    SpanPainter(Tag::image, Pattern::tile, bandPlayer.sourceColour)(y, x0, x1);
}

void band_RgbMaskImageRect(const PixelBox& run) {
    const PixelBox visible = intersection(run, bandPlayer.limits);
    if (isEmpty(visible)) return;
    for (int y = visible.top; y <= visible.bottom; ++y) band_OrSpanBits(maskRow(y), visible.left, visible.right);
}

}  // namespace vesk
