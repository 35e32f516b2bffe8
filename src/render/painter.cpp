#include "render/painter.h"

#include <bitset>
#include <cstring>
#include <utility>

#include <immintrin.h>

#include "base/bit_rows.h"
#include "render/image_spans.h"
#include "render/rop.h"
#include "render/screen_index.h"

namespace vesk {
namespace {

constexpr uint8_t kRopXorSource = 0x66;
constexpr uint8_t kRopAndSource = 0x88;
constexpr int kChunkPixels = 512;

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
        if (pixels == 0) return;  // the row begins a repeat, as it mostly does in a narrow group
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

// The loop for an opaque source under the brush. With the pattern operand the same in every pixel, each bit of the
// result is one of four, picked by its source and destination bits; those four are worked out once for the bytes of a
// pixel, and each byte takes three choices instead of the whole rule.
void combineUnderBrush(uint8_t* out, const uint8_t* source, int count) {
    constexpr size_t kBytes = 48;
    const auto pick = [](Rgb s, Rgb d) {
        return ColourRun(rop_Apply(bandPlayer.rop_CurrentIndex, bandPlayer.brushColour, s, d) & kWhite);
    };
    // By source and destination: both set, source set, destination set, neither.
    const ColourRun picks[4] = {pick(kWhite, kWhite), pick(kWhite, 0), pick(0, kWhite), pick(0, 0)};
    const auto combine = [&](size_t at, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            const uint8_t s = source[at + i], d = out[at + i];
            const auto choose = [](uint8_t by, uint8_t ifSet, uint8_t ifClear) {
                return uint8_t(ifClear ^ (by & (ifSet ^ ifClear)));
            };
            out[at + i] = choose(s, choose(d, picks[0].bytes[i], picks[1].bytes[i]),
                                 choose(d, picks[2].bytes[i], picks[3].bytes[i]));
        }
    };
    const size_t size = 3 * size_t(count);
    size_t at = 0;
    for (; at + kBytes <= size; at += kBytes) combine(at, kBytes);
    combine(at, size - at);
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

SpanLoop chooseLoop(const SpanPainter& painter) {
    const bool tiled = painter.pattern == Pattern::tile;
    if (bandMode.form == PaintForm::maskPass) return bandPlayer.readsDest || tiled ? SpanLoop::mark : SpanLoop::idle;
    if (tiled && !patternGroup.tileData) return SpanLoop::idle;
    if (tiled) return copiesPattern(painter.source) ? SpanLoop::copyTile : SpanLoop::perPixel;
    if (painter.ink.keep == 0) return SpanLoop::fill;
    return painter.ink.keep == kWhite && painter.ink.flip == 0 ? SpanLoop::keep : SpanLoop::combine;
}

void band_TagIndexSpan(const SpanPainter& painter, int offset, int count) {
    if (painter.indexesScreens) fillBytes(&screenIndex.BandScreenIndexPlane[offset], count, painter.screenIndex);
}

// An image that is merged into text or shapes leaves a mixture, which the printer treats as vector graphics.
void band_RgbTagSpan(const SpanPainter& painter, int offset, int count) {
    if (painter.overlays) {
        // Chosen by a mask, since what lies below changes too often for a branch on it.
        const uint8_t own = uint8_t(painter.tagByte), change = uint8_t(Tag::vector) ^ own;
        for (uint8_t& tag : std::span(painter.tags + offset, count)) tag = uint8_t(own ^ (change & -(tag >> 1 & 1)));
    } else {
        fillBytes(painter.tags + offset, count, uint8_t(painter.tagByte));
    }
    band_TagIndexSpan(painter, offset, count);
}

void paintEachPixel(const SpanPainter& painter, uint8_t* out, PixelPoint first, int count, const uint8_t* sources) {
    const bool tiled = painter.pattern == Pattern::tile;
    if (sources && painter.copiesSource) return void(std::memcpy(out, sources, 3 * size_t(count)));
    if (sources && bandPlayer.sourceTx && !tiled) return paintUnlessWhite(out, sources, count);
    if (sources && !bandPlayer.paintTx && !tiled) return combineUnderBrush(out, sources, count);
    uint8_t pattern[3 * kChunkPixels];
    uint8_t source[3 * kChunkPixels];
    if (!tiled) fillPixels(pattern, std::min(count, kChunkPixels), ColourRun(bandPlayer.brushColour));
    if (!sources) fillPixels(source, std::min(count, kChunkPixels), ColourRun(painter.source));
    for (int done = 0; done < count; done += kChunkPixels) {
        const int pixels = std::min(count - done, kChunkPixels);
        if (tiled) copyTileRow(pattern, first.y, first.x + done, pixels);
        combineLines(out + 3 * done, pattern, sources ? sources + 3 * done : source, pixels);
    }
}

void band_RgbRopSpan(const SpanPainter& painter, int y, int x0, int x1, const uint8_t* sources) {
    const int offset = painter.offsetOf(y, x0);
    const int count = x1 - x0 + 1;
    band_MarkDirty(y - painter.bandTop, offset, offset + count - 1);
    band_RgbTagSpan(painter, offset, count);
    uint8_t* out = painter.rgb + 3 * offset;
    switch (sources ? SpanLoop::perPixel : painter.loop) {
        case SpanLoop::fill: return fillPixels(out, count, painter.flip);
        case SpanLoop::combine: return combinePixels(out, count, ColourRun(painter.ink.keep), painter.flip);
        case SpanLoop::copyTile: return copyTileRow(out, y, x0, count);
        case SpanLoop::perPixel: return paintEachPixel(painter, out, {x0, y}, count, sources);
        default: return;
    }
}

void band_RgbPaintSpanMasked(const SpanPainter& painter, int y, int x0, int x1, const uint8_t* sources) {
    forEachBitRun(maskRow(y), x0, x1, [&](int first, int last) {
        band_RgbRopSpan(painter, y, first, last, sources ? sources + 3 * (first - x0) : nullptr);
    });
}

void band_RgbGlyphRow(const SpanPainter& painter, int y, int x0, int x1, const uint32_t* row, int objectX) {
    forEachBitRun(row, x0 - objectX, x1 - objectX,
                  [&](int first, int last) { band_RgbSpanBrush(painter, y, objectX + first, objectX + last); });
}

// Calls paintRow(pixels, tags, colour, tag, before) for each row of a box within the clip, where `before` is what was
// dirty in the row until then, counted from the box's left. It works on a copy of the painter, which the compiler need
// not load again after every store.
template <class PaintRow>
void forEachPlainRow(const SpanPainter painter, const PixelBox box, PaintRow&& paintRow) {
    int offset = painter.offsetOf(box.top, box.left);
    for (int y = box.top; y <= box.bottom; ++y, offset += painter.rowPixels) {
        const DirtySpan before = bandBuffers.dirty[y - painter.bandTop];
        paintRow(painter.rgb + 3 * offset, painter.tags + offset, painter.flip, uint8_t(painter.tagByte),
                 DirtySpan{before.first - offset, before.last - offset});
        band_MarkDirty(y - painter.bandTop, offset, offset + box.right - box.left);
    }
}

// For each byte of a glyph's bits, whose highest is the first of eight pixels: which of the 24 bytes of their colours
// are those of clear bits, in three words, and which of their tags are those of set bits, in a fourth.
constexpr std::array<std::array<uint64_t, 4>, 256> kGroupMasks = [] {
    std::array<std::array<uint64_t, 4>, 256> masks{};
    for (int bits = 0; bits < 256; ++bits) {
        for (int pixel = 0; pixel < 8; ++pixel) {
            const bool set = bits << pixel & 0x80;
            for (int byte = 3 * pixel; byte < 3 * pixel + 3 && !set; ++byte)
                masks[bits][byte / 8] |= uint64_t(0xFF) << 8 * (byte % 8);
            if (set) masks[bits][3] |= uint64_t(0xFF) << 8 * pixel;
        }
    }
    return masks;
}();

// The rows of a glyph of up to 8 * kGroups pixels whose bit for column visible.left is the first of each row. A row
// that nothing has been painted on since the band was cleared, from the glyph's first pixel to the end of its last
// group of eight, is written whole, a group at a time: the runs of a glyph's row are too short and too varied for a
// branch on them to be guessed. The pixels of clear bits, up to seven after the glyph among them, are written white
// again.
template <int kGroups>
void paintNarrowGlyph(const SpanPainter& painter, const PixelBox& visible, const uint32_t* row, size_t wordsPerRow,
                      const BitRunFill& fill) {
    using Chunk [[gnu::vector_size(16)]] = uint8_t;
    Chunk colour;
    std::memcpy(&colour, fill.colour.bytes, 16);
    const uint64_t colourEnd = loadLittle<uint64_t>(fill.colour.bytes + 16), tag = fill.tagBytes;
    const uint64_t mask = fill.lastMask;
    forEachPlainRow(painter, visible, [&](uint8_t* rgb, uint8_t* tags, const ColourRun&, uint8_t, DirtySpan before) {
        const uint64_t bits = (uint64_t(row[0]) << 32 | (kGroups > 4 ? row[1] : 0)) & mask;
        row += wordsPerRow;
        if (before.last >= 0 && before.first < 8 * kGroups) return fill.runs(rgb, tags, bits);
        const auto writeGroup = [&](int group) {
            const std::array<uint64_t, 4>& masks = kGroupMasks[bits >> (56 - 8 * group) & 0xFF];
            Chunk whiteWhereClear;
            std::memcpy(&whiteWhereClear, masks.data(), 16);
            const Chunk start = colour | whiteWhereClear;
            std::memcpy(rgb + 24 * group, &start, 16);
            storeLittle(rgb + 24 * group + 16, colourEnd | masks[2]);
            storeLittle(tags + 8 * group, tag & masks[3]);
        };
        [&]<int... kGroup>(std::integer_sequence<int, kGroup...>) { (writeGroup(kGroup), ...); }
        (std::make_integer_sequence<int, kGroups>());
    });
}

// The same rows 32 bytes at a time, for processors with byte shuffles of that width. Each byte of the row takes the
// byte of the row's bits that holds its pixel and tests the pixel's bit there; each half of a register does so for 16
// bytes of its own, which the stores may overlap.
struct ShuffledBytes {
    alignas(32) std::array<uint8_t, 32> bitsByte;  // counted from the row's first pixel
    alignas(32) std::array<uint8_t, 32> bit;
    int lowAt, highAt;  // where each half is stored, in bytes from the glyph's left
};

// The loads that cover the first kSize bytes of a row of pixels of kPixelBytes bytes each; kSize is 16 or more, so a
// glyph of one group, whose tags are eight bytes, keeps to the table.
template <int kSize, int kPixelBytes>
constexpr auto shuffledBytes() {
    std::array<ShuffledBytes, std::max(1, (kSize + 31) / 32)> loads{};
    for (size_t i = 0; i < loads.size(); ++i) {
        ShuffledBytes& load = loads[i];
        load.lowAt = kSize >= 32 ? std::min(32 * int(i), kSize - 32) : 0;
        load.highAt = kSize >= 32 ? load.lowAt + 16 : kSize - 16;
        for (int j = 0; j < 32; ++j) {
            const int pixel = (j < 16 ? load.lowAt + j : load.highAt + j - 16) / kPixelBytes;
            load.bitsByte[j] = uint8_t(pixel / 8);
            load.bit[j] = uint8_t(0x80 >> pixel % 8);
        }
    }
    return loads;
}

// 0xFF in each byte whose pixel's bit is clear. `bits` has the row's eight bytes of bits, first pixel first, in each
// half.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i clearBytes(__m256i bits, const ShuffledBytes& load) {
    const __m256i bitsByte = _mm256_load_si256(reinterpret_cast<const __m256i*>(load.bitsByte.data()));
    const __m256i bit = _mm256_load_si256(reinterpret_cast<const __m256i*>(load.bit.data()));
    return _mm256_cmpeq_epi8(_mm256_and_si256(_mm256_shuffle_epi8(bits, bitsByte), bit), _mm256_setzero_si256());
}

[[gnu::target("avx2"), gnu::always_inline]] inline void storeShuffled(uint8_t* out, const ShuffledBytes& load,
                                                                      __m256i bytes) {
    if (load.highAt == load.lowAt + 16) return _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + load.lowAt), bytes);
    _mm256_storeu2_m128i(reinterpret_cast<__m128i*>(out + load.highAt), reinterpret_cast<__m128i*>(out + load.lowAt),
                         bytes);
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i loadShuffled(const uint8_t* from,
                                                                        const ShuffledBytes& load) {
    if (load.highAt == load.lowAt + 16) return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + load.lowAt));
    return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(from + load.highAt),
                               reinterpret_cast<const __m128i*>(from + load.lowAt));
}

// The pixels of set bits take the colour and the tag, and those of clear bits keep what they had. The loads of a row
// may overlap its stores, so all of it is read before any of it is written.
template <size_t kRgb, size_t kTags>
[[gnu::target("avx2"), gnu::always_inline]] inline void blendGlyphRow(uint8_t* rgb, uint8_t* tags, __m256i bytes,
                                                                      const std::array<ShuffledBytes, kRgb>& rgbLoads,
                                                                      const std::array<ShuffledBytes, kTags>& tagLoads,
                                                                      const __m256i* colours, __m256i tag) {
    __m256i rgbBefore[kRgb], tagsBefore[kTags];
    for (size_t i = 0; i < kRgb; ++i) rgbBefore[i] = loadShuffled(rgb, rgbLoads[i]);
    for (size_t i = 0; i < kTags; ++i) tagsBefore[i] = loadShuffled(tags, tagLoads[i]);
    for (size_t i = 0; i < kRgb; ++i)
        storeShuffled(rgb, rgbLoads[i], _mm256_blendv_epi8(colours[i], rgbBefore[i], clearBytes(bytes, rgbLoads[i])));
    for (size_t i = 0; i < kTags; ++i)
        storeShuffled(tags, tagLoads[i], _mm256_blendv_epi8(tag, tagsBefore[i], clearBytes(bytes, tagLoads[i])));
}

// What the wide painters keep at hand for the rows of a glyph: its colour for each load and its tag, and where it lies
// in the band. They are locals, since any store to the band could change them in memory.
template <size_t kRgb>
struct WideGlyph {
    __m256i colours[kRgb];
    __m256i tag;
    int bandTop, rowPixels, right;
    uint8_t* rgb;
    uint8_t* tags;
    int offset;  // of the glyph's first pixel in its top row

    [[gnu::target("avx2"), gnu::always_inline]] WideGlyph(const std::array<ShuffledBytes, kRgb>& loads,
                                                          const SpanPainter& painter, const PixelBox& visible,
                                                          const BitRunFill& fill)
        : tag(_mm256_set1_epi64x(int64_t(fill.tagBytes))),
          bandTop(painter.bandTop),
          rowPixels(painter.rowPixels),
          right(visible.right - visible.left),
          rgb(painter.rgb),
          tags(painter.tags),
          offset(painter.offsetOf(visible.top, visible.left)) {
        // A load that starts at byte b of the glyph starts with byte b % 3 of the colour.
        for (size_t i = 0; i < kRgb; ++i) {
            const auto at = [&](int byte) { return reinterpret_cast<const __m128i*>(fill.colour.bytes + byte % 3); };
            colours[i] = _mm256_loadu2_m128i(at(loads[i].highAt), at(loads[i].lowAt));
        }
    }
};

// As paintNarrowGlyph, for two groups or more, but a row that has been painted on is blended with what it holds
// rather than painted run by run. The rows are walked here rather than by forEachPlainRow, whose calls could not be
// inlined into code for wider registers.
template <int kGroups>
[[gnu::target("avx2")]] void paintShuffledGlyph(const SpanPainter& painter, const PixelBox& visible,
                                                const uint32_t* row, size_t wordsPerRow, const BitRunFill& fill) {
    static constexpr auto kRgbLoads = shuffledBytes<24 * kGroups, 3>();
    static constexpr auto kTagLoads = shuffledBytes<8 * kGroups, 1>();
    WideGlyph glyph(kRgbLoads, painter, visible, fill);
    const uint64_t lastMask = fill.lastMask;
    for (int y = visible.top; y <= visible.bottom; ++y, glyph.offset += glyph.rowPixels, row += wordsPerRow) {
        const int offset = glyph.offset;
        const DirtySpan before = bandBuffers.dirty[y - glyph.bandTop];
        const uint64_t bits = (uint64_t(row[0]) << 32 | (kGroups > 4 ? row[1] : 0)) & lastMask;
        uint8_t* rgb = glyph.rgb + 3 * offset;
        uint8_t* tags = glyph.tags + offset;
        const __m256i bytes = _mm256_set1_epi64x(int64_t(__builtin_bswap64(bits)));
        if (before.last >= offset && before.first < offset + 8 * kGroups) {
            blendGlyphRow(rgb, tags, bytes, kRgbLoads, kTagLoads, glyph.colours, glyph.tag);
        } else {
#pragma GCC unroll 8
            for (size_t i = 0; i < kRgbLoads.size(); ++i) {
                const ShuffledBytes& load = kRgbLoads[i];
                storeShuffled(rgb, load, _mm256_or_si256(glyph.colours[i], clearBytes(bytes, load)));
            }
#pragma GCC unroll 8
            for (const ShuffledBytes& load : kTagLoads) {
                storeShuffled(tags, load, _mm256_andnot_si256(clearBytes(bytes, load), glyph.tag));
            }
        }
        band_MarkDirty(y - glyph.bandTop, offset, offset + glyph.right);
    }
}

// The rows of a glyph of any width, 32 pixels at a time, each blended with what the band holds. The last block of a
// row may reach beyond the glyph, where its bits are clear, but not beyond the row.
[[gnu::target("avx2")]] void paintWideGlyph(const SpanPainter& painter, const PixelBox& visible, const uint32_t* row,
                                            size_t wordsPerRow, const BitRunFill& fill) {
    static constexpr auto kRgbLoads = shuffledBytes<96, 3>();
    static constexpr auto kTagLoads = shuffledBytes<32, 1>();
    WideGlyph glyph(kRgbLoads, painter, visible, fill);
    const int lastBlock = glyph.right / 32;
    const uint32_t lastMask = ~uint32_t(0) << (31 - glyph.right % 32);
    for (int y = visible.top; y <= visible.bottom; ++y, glyph.offset += glyph.rowPixels, row += wordsPerRow) {
        for (int block = 0; block <= lastBlock; ++block) {
            const uint32_t bits = row[block] & (block == lastBlock ? lastMask : ~uint32_t(0));
            if (bits == 0) continue;
            const int at = glyph.offset + 32 * block;
            blendGlyphRow(glyph.rgb + 3 * at, glyph.tags + at, _mm256_set1_epi32(int32_t(__builtin_bswap32(bits))),
                          kRgbLoads, kTagLoads, glyph.colours, glyph.tag);
        }
        band_MarkDirty(y - glyph.bandTop, glyph.offset, glyph.offset + glyph.right);
    }
}

bool processorHasWideRegisters() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

// The rows of a glyph whose bit for column visible.left is the first of each row.
void paintPlainGlyph(const SpanPainter& painter, const PixelBox& visible, const uint32_t* row, size_t wordsPerRow) {
    const BitRunFill fill(painter.flip, uint8_t(painter.tagByte), visible.right - visible.left + 1);
    const auto nextRow = [&] { return std::exchange(row, row + wordsPerRow); };
    if (fill.lastWord > 1) {
        if (wideRows && visible.left + 32 * (fill.lastWord + 1) <= painter.rowPixels)
            return paintWideGlyph(painter, visible, row, wordsPerRow, fill);
        return forEachPlainRow(painter, visible,
                               [&](uint8_t* rgb, uint8_t* tags, auto&&...) { fill.row(rgb, tags, nextRow()); });
    }
    // Most glyphs are at most 64 pixels wide. Their rows need no loop over words, and what the runs of a row need then
    // stays in registers.
    const int groupCount = (visible.right - visible.left) / 8 + 1;
    if (bandBuffers.allDirty || visible.left + 8 * groupCount > painter.rowPixels) {
        return forEachPlainRow(painter, visible, [&](uint8_t* rgb, uint8_t* tags, auto&&...) {
            fill.runs(rgb, tags, fill.bitsOf(nextRow(), 0));
        });
    }
    constexpr std::array kPainters = {paintNarrowGlyph<1>, paintNarrowGlyph<2>, paintNarrowGlyph<3>,
                                      paintNarrowGlyph<4>, paintNarrowGlyph<5>, paintNarrowGlyph<6>,
                                      paintNarrowGlyph<7>, paintNarrowGlyph<8>};
    constexpr std::array kShuffled = {paintNarrowGlyph<1>,   paintShuffledGlyph<2>, paintShuffledGlyph<3>,
                                      paintShuffledGlyph<4>, paintShuffledGlyph<5>, paintShuffledGlyph<6>,
                                      paintShuffledGlyph<7>, paintShuffledGlyph<8>};
    (wideRows ? kShuffled : kPainters)[groupCount - 1](painter, visible, row, wordsPerRow, fill);
}

// Rows are counted from the top of the band. Small, so that a band's boxes are held in few batches.
struct HeldBox {
    uint16_t left, top, right, bottom;  // within the clip
    std::array<uint8_t, 3> colour;
    Tag tag;
};

// Enough for the boxes of a band to cover it many times over.
constexpr int kHeldBoxes = 2048;

struct HeldBoxes {
    std::array<HeldBox, kHeldBoxes> boxes;
    int count = 0;
};

HeldBoxes held;

SpanPainter plainPainter(const HeldBox& box) {
    SpanPainter painter = {box.tag, Pattern::brush, 0, {0, loadRgb(box.colour.data())}};
    painter.loop = SpanLoop::fill;
    painter.isPlainFill = true;
    painter.clip = bandPlayer.limits;
    return painter;
}

PixelBox pixelsOf(const HeldBox& box) {
    const int top = bandPlayer.band.bandTop;
    return {box.left, top + box.top, box.right, top + box.bottom};
}

// Which pixels of the band the boxes painted so far cover: a bit for each pixel, in rows of 64-bit words, and for each
// block of kBlockRows rows a bit for each of those words once it is covered in all of them that the boxes reach. The
// boxes that lie below others, which are most of them on a busy page, so cost a few tests of whole blocks.
constexpr int kBlockRows = 16;

struct Coverage {
    uint64_t* bits;
    uint64_t* blocks;
    int words;        // in a row of bits
    int blockWords;   // in a row of blocks
    int top, bottom;  // the rows that the boxes reach; the bits of the others are left as they were

    uint64_t* row(int y) const { return bits + size_t(y) * words; }
    uint64_t* block(int y) const { return blocks + size_t(y / kBlockRows) * blockWords; }
    static size_t bytesFor(const BandPlay& band, int words, int blockWords) {
        const size_t rows = band.bandBottom - band.bandTop + 1;
        return 8 * (rows * words + (rows + kBlockRows - 1) / kBlockRows * blockWords);
    }
};

// Whether every word from w0 to w1 of the block row is covered.
bool isCovered(const uint64_t* block, int w0, int w1) {
    bool covered = true;
    forEachSpanWord<uint64_t>(w0, w1, [&](int word, uint64_t mask) { covered &= (block[word] & mask) == mask; });
    return covered;
}

// Notes the words w0..w1 of the block of row y that are now covered in all its rows that the boxes reach.
void noteCoveredWords(const Coverage& coverage, int y, int w0, int w1) {
    const int blockTop = y - y % kBlockRows;
    const int first = std::max(blockTop, coverage.top), last = std::min(blockTop + kBlockRows - 1, coverage.bottom);
    uint64_t* block = coverage.block(y);
    for (int word = w0; word <= w1; ++word) {
        const uint64_t bit = uint64_t(1) << (63 - word % 64);
        if (block[word / 64] & bit) continue;
        uint64_t all = ~uint64_t(0);
        for (int row = first; row <= last && all == ~uint64_t(0); ++row) all &= coverage.row(row)[word];
        if (all == ~uint64_t(0)) block[word / 64] |= bit;
    }
}

// Covers the box, calling visit(y, x0, x1) for each run of pixels that nothing covered before.
template <class Visit>
void coverBox(const Coverage& coverage, const HeldBox& box, Visit&& visit) {
    const int w0 = box.left / 64, w1 = box.right / 64;
    for (int y = box.top; y <= box.bottom;) {
        const int blockEnd = std::min(y - y % kBlockRows + kBlockRows - 1, int(box.bottom));
        if (!isCovered(coverage.block(y), w0, w1)) {
            for (int row = y; row <= blockEnd; ++row)
                claimBitRun(coverage.row(row), box.left, box.right, [&](int x0, int x1) { visit(row, x0, x1); });
            noteCoveredWords(coverage, y, w0, w1);
        }
        y = blockEnd + 1;
    }
}

// Walks the held boxes from the last to the first. visitorOf(box) gives what is called for each run of the box that no
// later box covers, as for coverBox. False, having called nothing, when the work buffer has no room for the coverage.
template <class VisitorOf>
bool forEachUncoveredRun(std::span<const HeldBox> boxes, VisitorOf&& visitorOf) {
    // Colour bands leave the CMYK buffer unused, and the coverage stays clear of its tail.
    const BandPlay& band = bandPlayer.band;
    const int words = (band.wordsPerRow + 1) / 2, blockWords = (words + 63) / 64;
    const std::span<uint8_t> cover = band_BorrowWorkBuffer(WorkBuffer::cmyk);
    if (cover.size() < Coverage::bytesFor(band, words, blockWords)) {
        if (!cover.empty()) band_ReturnWorkBuffer(WorkBuffer::cmyk);
        return false;
    }
    const int rows = band.bandBottom - band.bandTop + 1;
    auto* bits = reinterpret_cast<uint64_t*>(cover.data());
    int top = boxes[0].top, bottom = boxes[0].bottom;
    for (const HeldBox& box : boxes) top = std::min<int>(top, box.top), bottom = std::max<int>(bottom, box.bottom);
    const Coverage coverage = {bits, bits + size_t(rows) * words, words, blockWords, top, bottom};
    std::fill(coverage.row(top), coverage.row(bottom + 1), 0);
    std::fill(coverage.block(top), coverage.block(bottom) + blockWords, 0);
    for (size_t i = boxes.size(); i-- > 0;) coverBox(coverage, boxes[i], visitorOf(boxes[i]));
    band_ReturnWorkBuffer(WorkBuffer::cmyk);
    return true;
}

// Painting back to front pays where the boxes cover their extent several times over. Where they mostly lie side by
// side, walking the coverage costs more than the few pixels it saves, and the boxes are painted in their turn.
bool hidesEnough(std::span<const HeldBox> boxes) {
    constexpr int64_t kOverdraw = 4;
    HeldBox extent = boxes[0];
    int64_t area = 0;
    for (const HeldBox& box : boxes) {
        extent.left = std::min(extent.left, box.left), extent.right = std::max(extent.right, box.right);
        extent.top = std::min(extent.top, box.top), extent.bottom = std::max(extent.bottom, box.bottom);
        area += int64_t(box.right - box.left + 1) * (box.bottom - box.top + 1);
    }
    const int64_t extentArea = int64_t(extent.right - extent.left + 1) * (extent.bottom - extent.top + 1);
    return area >= kOverdraw * extentArea;
}

// Forgets the held boxes that later ones cover whole, which would paint nothing. Returns how many are left.
int dropHiddenBoxes() {
    std::bitset<kHeldBoxes> shows;
    const std::span<const HeldBox> boxes(held.boxes.data(), held.count);
    const auto marker = [&](const HeldBox& box) {
        return [&shows, index = &box - boxes.data()](int, int, int) { shows.set(index); };
    };
    if (!forEachUncoveredRun(boxes, marker)) return held.count;
    int kept = 0;
    for (int i = 0; i < held.count; ++i) {
        if (shows[i]) held.boxes[kept++] = held.boxes[i];
    }
    return held.count = kept;
}

}  // namespace

bool wideRows = processorHasWideRegisters();

// Three stores cover 32 pixels, and the last three end at the run's end: every store begins at a pixel, where the
// colour's bytes begin. (A lambda would not be compiled for the wider registers.)
[[gnu::target("avx2")]] void fillPixelsWide(uint8_t* out, size_t size, const ColourRun& run) {
    const auto* colour = reinterpret_cast<const __m128i*>(run.bytes);  // 16 bytes each
    const __m256i stores[] = {_mm256_loadu2_m128i(colour + 1, colour), _mm256_loadu2_m128i(colour, colour + 2),
                              _mm256_loadu2_m128i(colour + 2, colour + 1)};
    for (size_t done = 0;; done += 96) {
        uint8_t* to = out + std::min(done, size - 96);
        for (size_t i = 0; i < 3; ++i) _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 32 * i), stores[i]);
        if (done + 96 >= size) return;
    }
}

void band_RgbHoldPlainBox(const SpanPainter& painter, const PixelBox& box) {
    const PixelBox visible = intersection(box, painter.clip);
    if (isEmpty(visible)) return;
    // With nothing held, a box painted at once is painted in its turn. A row of a tangled fill is rarely covered whole
    // by what follows, and would cost more to hold than it could save.
    if (held.count == 0 && visible.top == visible.bottom)
        return band_RgbSpanBrush(painter, visible.top, visible.left, visible.right);
    // On a busy page most of the held boxes lie under later ones. Where they hide too little of one another, or too
    // few of them lie under later ones, holding more is not worth another walk.
    if (held.count == kHeldBoxes &&
        (!hidesEnough(std::span(held.boxes.data(), held.count)) || dropHiddenBoxes() > kHeldBoxes * 3 / 4))
        band_RgbPaintHeldBoxes();
    const int top = bandPlayer.band.bandTop;
    HeldBox& kept = held.boxes[held.count++];
    kept = {uint16_t(visible.left),
            uint16_t(visible.top - top),
            uint16_t(visible.right),
            uint16_t(visible.bottom - top),
            {},
            painter.tagByte};
    storeRgb(kept.colour.data(), painter.ink.flip);
}

void band_RgbPaintHeldBoxes() {
    if (held.count == 0) return;
    const std::span<const HeldBox> boxes(held.boxes.data(), held.count);
    held.count = 0;
    const auto painterOf = [](const HeldBox& box) {
        return [painter = plainPainter(box)](int row, int x0, int x1) {
            band_RgbSpanBrush(painter, painter.bandTop + row, x0, x1);
        };
    };
    if (boxes.size() > 1 && hidesEnough(boxes) && forEachUncoveredRun(boxes, painterOf)) return;
    for (const HeldBox& box : boxes) band_RgbPaintBox(plainPainter(box), pixelsOf(box));
}

void band_RgbRopPixel(uint8_t* pixel, Rgb source) {
    if (isTransparent(rop_PatternA & kWhite, source)) return;
    storeRgb(pixel, rop_TableA[bandPlayer.rop_CurrentIndex](source, loadRgb(pixel)));
}

void band_OrSpanBits(uint32_t* row, int x0, int x1) {
    setBitRun(row, x0, x1);
    markedPixelCount += x1 - x0 + 1;
}

SpanPainter band_ChoosePainter(Tag tag, Pattern pattern, Rgb source) {
    const bool live = bandMode.form == PaintForm::live;
    SpanPainter painter = {tag, pattern, source, inkOf(source)};
    painter.loop = chooseLoop(painter);
    if (tag == Tag::image) {
        const uint8_t code = bandPlayer.rop_CurrentIndex;
        painter.copiesSource = copiesSource(pattern);
        painter.overlays = live && (code == kRopXorSource || code == kRopAndSource);
    }
    // An object without a set, or past a full table, leaves 0 where an earlier one left its own.
    painter.indexesScreens = screenIndex.enabled() && bandMode.form != PaintForm::maskPass;
    if (painter.indexesScreens) painter.screenIndex = band_CurrentScreenIndex();
    painter.isPlainFill = live && painter.loop == SpanLoop::fill && !painter.overlays && !painter.indexesScreens;
    return painter;
}

void band_RgbFillSpanMasked(const SpanPainter& painter, int y, int x0, int x1, const uint8_t* sources) {
    if (painter.loop == SpanLoop::idle) return;
    switch (bandMode.form) {
        case PaintForm::live: return band_RgbRopSpan(painter, y, x0, x1, sources);
        case PaintForm::maskPass: return band_OrSpanBits(maskRow(y), x0, x1);
        default: return band_RgbPaintSpanMasked(painter, y, x0, x1, sources);
    }
}

void band_RgbPaintSpan(const SpanPainter& painter, int y, int x0, int x1, const uint8_t* sources) {
    int first = x0;
    if (painter.limit(y, first, x1)) band_RgbFillSpanMasked(painter, y, first, x1, sources + 3 * (int64_t(first) - x0));
}

void band_RgbPaintBox(const SpanPainter& painter, const PixelBox& box) {
    const PixelBox visible = intersection(box, painter.clip);
    if (isEmpty(visible)) return;
    if (!painter.isPlainFill) {
        for (int y = visible.top; y <= visible.bottom; ++y)
            band_RgbFillSpanMasked(painter, y, visible.left, visible.right);
        return;
    }
    const size_t count = visible.right - visible.left + 1;
    forEachPlainRow(painter, visible, [count](uint8_t* rgb, uint8_t* tags, const ColourRun& colour, uint8_t tag, auto) {
        fillPixels(rgb, count, colour);
        fillBytes(tags, count, tag);
    });
}

void band_RgbPaintGlyphRows(const SpanPainter& painter, const PixelBox& box, const uint32_t* rows, size_t wordsPerRow,
                            int objectX) {
    const PixelBox visible = intersection(box, painter.clip);
    if (isEmpty(visible)) return;
    if (painter.loop == SpanLoop::mark) return band_RgbPaintBox(painter, visible);
    const uint32_t* row = rows + (visible.top - box.top) * wordsPerRow;
    if (painter.isPlainFill && visible.left == objectX) {
        return paintPlainGlyph(painter, visible, row, wordsPerRow);
    }
    for (int y = visible.top; y <= visible.bottom; ++y, row += wordsPerRow)
        band_RgbGlyphRow(painter, y, visible.left, visible.right, row, objectX);
}

void band_RgbSpanSource(int y, int x0, int x1) {
    band_RgbSpanBrush(band_ChoosePainter(Tag::image, Pattern::brush, bandPlayer.sourceColour), y, x0, x1);
}

void band_RgbSpanTiled(int y, int x0, int x1) {
    band_RgbSpanBrush(band_ChoosePainter(Tag::image, Pattern::tile, bandPlayer.sourceColour), y, x0, x1);
}

void band_RgbMaskImageRect(const PixelBox& run) {
    const PixelBox visible = intersection(run, bandPlayer.limits);
    if (isEmpty(visible)) return;
    for (int y = visible.top; y <= visible.bottom; ++y) band_OrSpanBits(maskRow(y), visible.left, visible.right);
}

}  // namespace vesk
