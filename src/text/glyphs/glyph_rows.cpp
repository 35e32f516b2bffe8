/*
 * Makes the pixels of a glyph from a character bitmap. A blank glyph is allocated from its
 * metrics, filled with the enlarged source rows, turned if needed into a second glyph, and at the
 * end its rows become native words. Everything before that last step addresses pixels as bytes,
 * leftmost pixel in the top bit, so the order cannot be changed.
 */
#include "text/glyphs/glyph_rows.h"

#include <array>
#include <utility>

#include "base/bit_rows.h"
#include "base/bytes.h"
#include "text/glyphs/glyph_memory.h"

namespace vesk {
namespace {

// For each byte, the union of bitsOf(x) over its set pixels; x is 0 for the leftmost.
template <class Entry, class BitsOf>
constexpr std::array<Entry, 256> pixelTable(BitsOf bitsOf) {
    std::array<Entry, 256> table{};
    for (size_t byte = 0; byte < table.size(); ++byte) {
        for (int x = 0; x < 8; ++x) {
            // The shift brings pixel x into the top bit, so x = 0 tests 0x80 and x = 7 tests 0x01.
            if (byte << x & 0x80) table[byte] |= Entry(bitsOf(x));
        }
    }
    return table;
}

// The doubled left half is the low byte, so it comes first in memory.
constexpr auto kDoubled = pixelTable<uint16_t>([](int x) { return 0xC0 >> 2 * (x % 4) << 8 * (x / 4); });
constexpr auto kReversed = pixelTable<uint8_t>([](int x) { return 1 << x; });
// Pixel x becomes the leftmost pixel of byte x: a row of 8 pixels turns into a column.
constexpr auto kSpread = pixelTable<uint64_t>([](int x) { return uint64_t(0x80) << 8 * x; });

// Rows are padded to whole 32-bit words: 33 pixels take 8 bytes.
size_t rowBytes(int width) { return size_t(wordsForBits(width)) * sizeof(uint32_t); }

uint8_t* rowAt(CachedGlyph& glyph, int y) { return font_DataBehind(glyph) + size_t(y) * rowBytes(glyph.width); }

void widenRow(std::span<const uint8_t> source, uint8_t* row, int factor) {
    for (const uint8_t byte : source) {
        const uint16_t doubled = kDoubled[byte];
        if (factor == 1) *row = byte;
        if (factor == 2) storeLittle(row, doubled);
        // Each half is doubled once more. The byte 0xA0 doubles to 0x00CC, and that to the bytes
        // F0 F0 00 00 in memory.
        if (factor == 4) storeLittle(row, kDoubled[doubled & 0xFF] | uint32_t(kDoubled[doubled >> 8]) << 16);
        row += factor;
    }
}

// Rows become columns, 8 by 8 pixels at a time. Turning left starts at the top row and fills the rows upward; turning
// right starts at the bottom row and fills them downward.
void turnQuarter(CachedGlyph& from, CachedGlyph& to, bool left) {
    for (int column = 0; column < to.width; column += 8) {
        const int columnEnd = std::min(column + 8, int(to.width));
        for (int x = 0; x < from.width; x += 8) {
            uint64_t block = 0;
            for (int i = column; i < columnEnd; ++i) {
                // Gathers up to 8 source rows. Byte k of the block holds source column x + k, and
                // the right shift moves a row's bit to its target column without leaving the byte.
                // Turning left, the pixel at x = 2 in row 1 gives 0x40 in byte 2, which is column
                // 1 of the target.
                block |= kSpread[rowAt(from, left ? i : from.height - 1 - i)[x / 8]] >> (i - column);
            }
            // Stops once no set pixel is left, which relies on the target having been zeroed. The
            // bound on i drops padding bits beyond the source's width.
            for (int i = x; block != 0 && i < from.width; ++i, block >>= 8) {
                rowAt(to, left ? from.width - 1 - i : i)[column / 8] = uint8_t(block);
            }
        }
    }
}

void turnHalf(CachedGlyph& from, CachedGlyph& to) {
    const int bytes = (from.width + 7) / 8;
    // Once reversed, the unused bits at the end of a source row would lead the new row, so they
    // are shifted out. At width 12 the padding is 4, and the first target byte takes pixels 11 to
    // 8 from the second source byte and 7 to 4 from the first.
    const int padding = 8 * bytes - from.width;
    for (int y = 0; y < from.height; ++y) {
        const uint8_t* source = rowAt(from, from.height - 1 - y);
        uint8_t* row = rowAt(to, y);
        uint32_t window = 0;  // the byte being written, above the byte to its right
        for (int i = 0; i < bytes; ++i) {
            window = uint32_t(kReversed[source[i]]) << 8 | window >> 8;
            row[bytes - 1 - i] = uint8_t(window << padding >> 8);
        }
    }
}

// Consumes the glyph whether or not the new one can be had. Only metrics and pixels carry over;
// fields such as charCode and key come out cleared and must be set after the turn.
CachedGlyph* rotate(CachedGlyph* glyph, uint32_t quadrant) {
    const GlyphMetrics metrics{glyph->xOffset, glyph->yOffset, glyph->width, glyph->height};
    CachedGlyph* turned = font_NewBlankGlyph(font_TurnMetrics(metrics, quadrant));
    if (turned && glyph->width != 0) {
        quadrant == 2 ? turnHalf(*glyph, *turned) : turnQuarter(*glyph, *turned, quadrant == 1);
    }
    font_FreeGlyph(glyph);
    return turned;
}

}  // namespace

GlyphMetrics font_TurnMetrics(const GlyphMetrics& metrics, uint32_t quadrant) {
    const auto [xOffset, yOffset, width, height] = metrics;
    switch (quadrant) {
        // The top row becomes the leftmost column and the right column the top row: offsets (2,
        // 10) with size 6 by 12 become (-10, 7) with size 12 by 6.
        case 1: return {-yOffset, xOffset + width - 1, height, width};
        case 2: return {-(xOffset + width), height - yOffset - 1, width, height};
        case 3: return {yOffset - height + 1, -xOffset, height, width};
        default: return metrics;
    }
}

// Ask this before font_NewBlankGlyph, whose casts would turn an xOffset of 40000 into -25536.
bool font_MetricsFit(const GlyphMetrics& metrics) {
    return std::in_range<int16_t>(metrics.xOffset) && std::in_range<int16_t>(metrics.yOffset) &&
           std::in_range<uint16_t>(metrics.width) && std::in_range<uint16_t>(metrics.height);
}

CachedGlyph* font_NewBlankGlyph(const GlyphMetrics& metrics) {
    const size_t size = mem_Product(rowBytes(metrics.width), size_t(metrics.height));
    auto* glyph = font_AllocGlyph<CachedGlyph>(size);
    if (!glyph) return nullptr;
    glyph->xOffset = int16_t(metrics.xOffset);
    glyph->yOffset = int16_t(metrics.yOffset);
    glyph->width = uint16_t(metrics.width);
    glyph->height = uint16_t(metrics.height);
    // The allocator leaves the data as it finds it, while turning and enlarging write only part of
    // each row.
    mem_Zero(glyph->rows(), size);
    return glyph;
}

void font_ExpandGlyphRows(const CharBitmap& source, CachedGlyph& glyph, PixelPoint scale) {
    if (glyph.width == 0) return;
    for (int y = 0; y < source.height; ++y) {
        uint8_t* row = rowAt(glyph, y * scale.y);
        widenRow({source.rows + size_t(y) * source.rowBytes(), source.rowBytes()}, row, scale.x);
        // A source row is widened once and then copied: at a vertical scale of 2, source row 3
        // fills rows 6 and 7.
        for (int copy = 1; copy < scale.y; ++copy) {
            std::copy_n(row, rowBytes(glyph.width), rowAt(glyph, y * scale.y + copy));
        }
    }
}

CachedGlyph* font_RotateGlyph90(CachedGlyph* glyph) { return rotate(glyph, 1); }
CachedGlyph* font_RotateGlyph180(CachedGlyph* glyph) { return rotate(glyph, 2); }
CachedGlyph* font_RotateGlyph270(CachedGlyph* glyph) { return rotate(glyph, 3); }

void font_RowsToWords(CachedGlyph& glyph) {
    if (glyph.width == 0) return;
    uint32_t* word = glyph.rows();
    for (int y = 0; y < glyph.height; ++y) {
        // The words of a row follow on directly from the last row, so one pointer runs through
        // them all. At width 40 the first word is kept whole and the second keeps its top 8 bits.
        forEachSpanWord(0, glyph.width - 1, [&word](int, uint32_t mask) {
            *word = loadBig32(reinterpret_cast<const uint8_t*>(word)) & mask;
            ++word;
        });
    }
}

void font_CopyWordsBackward(std::span<const uint32_t> source, uint32_t* destination) {
    // The algorithm takes the end of the destination, not its start.
    std::ranges::copy_backward(source, destination + source.size());
}

}  // namespace vesk
