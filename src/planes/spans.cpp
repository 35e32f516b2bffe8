/*
 * Paints one span of a plane row, a word of 32 pixels at a time. Each span function pairs a source
 * of pattern words with a source of mask words and hands both to one shared loop. Those that walk
 * along a row keep their position between calls, so the loop must call each exactly once per word.
 */
#include "planes/spans.h"

#include "base/bit_rows.h"
#include "render/threshold.h"

namespace vesk {
namespace {

// The 32 bits that begin `shift` bits into `high`.
uint32_t straddle(uint32_t high, uint32_t low, int shift) {
    // In 64 bits a shift of 0 is valid and returns `high` whole; shifting 32 bits by 32 would be
    // undefined.
    return uint32_t((uint64_t(high) << 32 | low) >> (32 - shift));
}

int firstWordColumn(const PlaneSpan& span) { return span.x0 & ~31; }

// Each of these makes a function that yields an operand for one plane word after the other.

auto constant(uint32_t word) {
    return [word] { return word; };
}

auto solidInk(const PlaneSpan& span) { return constant(*span.rop_Pattern); }
auto oneWordPattern(const PlaneSpan& span) { return constant(std::rotr(span.patternRow[0], span.patternX)); }

auto repeatingPattern(const PlaneSpan& span) {
    const std::span<const uint32_t> row = span.patternRow;
    // The pattern may begin right of the span, hence floorMod: column 32 with patternX 40 and two
    // words gives 56, which is word 1, bit 24.
    const int bit = floorMod(firstWordColumn(span) - span.patternX, 32 * int(row.size()));
    return [row, index = size_t(bit >> 5), shift = bit & 31]() mutable {
        const uint32_t high = row[index];
        if (++index == row.size()) index = 0;
        return straddle(high, row[index], shift);
    };
}

auto objectBits(const PlaneSpan& span) {
    const int bit = firstWordColumn(span) - span.objectX;
    return [row = span.objectRow, index = bit >> 5, shift = bit & 31]() mutable {
        // Words outside the object row read as 0, so nothing is painted there; `index` is negative
        // left of it.
        const auto wordAt = [&](int at) { return at >= 0 && size_t(at) < row.size() ? row[at] : 0; };
        ++index;
        return straddle(wordAt(index - 1), wordAt(index), shift);
    };
}

template <class Pattern, class Source>
void paintWords(const PlaneSpan& span, Pattern nextPattern, Source nextSource) {
    forEachSpanWord(span.x0, span.x1, [&](int word, uint32_t inSpan) {
        const uint32_t source = nextSource();
        // Stored before the ROP runs, which reads its pattern there.
        const uint32_t pattern = *span.rop_Pattern = nextPattern();
        replaceBits(span.row[word], inSpan & source, span.rop ? span.rop(source, span.row[word]) : pattern);
    });
}

}  // namespace

void band_SpanFillSolid(const PlaneSpan& span) { paintWords(span, solidInk(span), constant(~0u)); }
void band_SpanMaskSolid(const PlaneSpan& span) { paintWords(span, solidInk(span), objectBits(span)); }
void band_SpanFillCell1(const PlaneSpan& span) { paintWords(span, oneWordPattern(span), constant(~0u)); }
void band_SpanMaskCell1(const PlaneSpan& span) { paintWords(span, oneWordPattern(span), objectBits(span)); }
void band_SpanFillCellN(const PlaneSpan& span) { paintWords(span, repeatingPattern(span), constant(~0u)); }
void band_SpanMaskCellN(const PlaneSpan& span) { paintWords(span, repeatingPattern(span), objectBits(span)); }

}  // namespace vesk
