/*
 * Checks the painters of the band raster against simple rules worked out pixel by pixel. The
 * fixture paints straight into the shared band buffers, steered by globals such as bandPlayer,
 * patternGroup and wideRows, which have to be set before a painter is chosen or called. Later
 * tests send whole jobs through the interpreter and compare the printed page with a model painted
 * in order. The last ones run inside a page's end and follow the plane that records which screen
 * set each pixel was painted with. Tags are checked along with colours, as they tell a white pixel
 * that was painted from one that was not.
 */
#include "render/painter.h"

#include <gtest/gtest.h>

#include <random>

#include "base/bit_rows.h"
#include "render/image_spans.h"
#include "render/player.h"
#include "render/rop.h"
#include "render/screen_index.h"
#include "support/run_job.h"

namespace vesk::test {
namespace {

// The truth table, read bit by bit.
Rgb byTruthTable(int code, Rgb p, Rgb s, Rgb d) {
    // For each of the 24 bits, p, s and d form a number from 0 to 7 that picks a bit of the code.
    // With code 0x66, s = 1 and d = 0 pick bit 2, which is set, and s = d = 1 pick bit 3, which is
    // not.
    Rgb result = 0;
    for (int bit = 0; bit < 24; ++bit)
        result |= (code >> (4 * (p >> bit & 1) + 2 * (s >> bit & 1) + (d >> bit & 1)) & 1) << bit;
    return result;
}

Rgb byPixelRule(int code, int txMode, Rgb p, Rgb s, Rgb d) {
    // The mode is 1 for a transparent pattern plus 2 for a transparent source. In mode 1 a white
    // pattern is skipped only where the source is not white; in mode 3 white in either operand is
    // enough.
    const bool skips[] = {false, p == kWhite && s != kWhite, s == kWhite, p == kWhite || s == kWhite};
    return skips[txMode] ? d : byTruthTable(code, p, s, d);
}

TEST(RopTable, EveryEntryIsItsTruthTable) {
    // Bit i of 0xF0, 0xCC and 0xAA spells the number i as pattern, source and page, so each byte
    // of operands runs through all eight cases and the result is the code itself. The entry for
    // 0x66 returns 0x66666666.
    rop_PatternA = 0xF0F0F0F0;
    const auto codeOf = [](size_t entry) { return rop_TableA[entry](0xCCCCCCCC, 0xAAAAAAAA); };
    for (uint32_t code = 0; code < 256; ++code) EXPECT_EQ(codeOf(code), code * 0x01010101);
    // Entries past the 256 codes are checked by the result they give: 0x66, 0xCC, 0x33, the
    // inverted source, and 0xFC, pattern or source.
    EXPECT_EQ(codeOf(262), 0x66666666u);
    EXPECT_EQ(codeOf(274), 0xCCCCCCCCu);
    EXPECT_EQ(codeOf(281), 0x33333333u);
    EXPECT_EQ(codeOf(290), 0xFCFCFCFCu);
}

class Painters : public testing::Test {
protected:
    static constexpr int kWidth = 640;
    // White comes twice so that both transparent modes have pixels to skip. The page changes every
    // third pixel, the source repeats after 7 and the tile after 5, so the operands meet in ever
    // new combinations.
    static constexpr Rgb kColours[] = {0x123456, kWhite, 0, 0xF0CCAA, kWhite, 0xFF00FF, 0x0F33FF};

    static Rgb below(int x) { return kColours[x / 3 % 7]; }
    static Rgb sourceAt(int x) { return kColours[x % 7]; }
    static Rgb tileAt(int x) { return kColours[x % 5]; }
    // x may run past the first row: pixel kWidth is the first of row 1, since rows follow each
    // other without a gap.
    static uint8_t* pixel(int x) { return &bandBuffers.BandRgbBuffer[3 * x]; }

    // Runs and glyph rows are painted by the loops for every processor and, where this one has 32-byte registers, by
    // the wide ones.
    static bool processorIsWide() {
        // Read once and kept, because the tests overwrite wideRows. The first call has to come
        // before the first overwrite, which holds as rowLoops is evaluated before the loop body
        // that assigns it.
        static const bool wide = wideRows;
        return wide;
    }
    static std::vector<bool> rowLoops() { return processorIsWide() ? std::vector{false, true} : std::vector{false}; }

    void SetUp() override {
        ASSERT_TRUE(job_AllocWorkBuffers());
        band_ClearRaster();
        band_RgbBeginBand({0, 7, 0, kWidth, kWidth / 32});
        for (int x = 0; x < kWidth; ++x) {
            storeRgb(&sources[3 * x], sourceAt(x));
            storeRgb(&tile[3 * x], tileAt(x));
        }
        patternGroup = {tile, 3, 0, 0, 5, 1};
    }

    void TearDown() override {
        // wideRows and patternGroup outlive the fixture, and patternGroup refers to its tile
        // array, so both are put back before the fixture goes.
        wideRows = processorIsWide();
        patternGroup = {};
        job_FreeWorkBuffers();
    }

    // Paints x0..x1 of a prepared row, and compares the span and its neighbours with the rule.
    template <class Paint, class Operands>
    testing::AssertionResult followsRule(int x0, int x1, Paint paint, Operands operandsAt) {
        // The mode comes from bandPlayer, so a caller sets the flags and the code first. One pixel
        // on either side of the span is prepared and compared too, to catch a loop that runs over;
        // x0 must therefore be at least 1.
        const int txMode = bandPlayer.paintTx + 2 * bandPlayer.sourceTx;
        for (int x = x0 - 1; x <= x1 + 1; ++x) storeRgb(pixel(x), below(x));
        paint(x0, x1);
        for (int x = x0 - 1; x <= x1 + 1; ++x) {
            const auto [p, s] = operandsAt(x);
            const Rgb expected =
                x < x0 || x > x1 ? below(x) : byPixelRule(bandPlayer.rop_CurrentIndex, txMode, p, s, below(x));
            if (loadRgb(pixel(x)) != expected) {
                return testing::AssertionFailure()
                       << "code " << int(bandPlayer.rop_CurrentIndex) << " mode " << txMode << " x " << x;
            }
        }
        return testing::AssertionSuccess();
    }

    uint8_t sources[3 * kWidth];
    uint8_t tile[3 * kWidth];
};

TEST_F(Painters, EveryLoopAgreesWithThePixelRuleForAllCodesAndModes) {
    // The low eight bits of state are the code, bit 8 the pattern's transparency and bit 9 the
    // source's, so 1024 states cover each code in each of the four modes.
    for (int state = 0; state < 1024; ++state) {
        bandPlayer.rop_CurrentIndex = uint8_t(state);
        bandPlayer.paintTx = state & 256;
        bandPlayer.sourceTx = state & 512;
        // Spans usually end between 22 and 58, which varies the remainder that a loop over several
        // pixels has to finish; one state in 64 takes a span of nearly the whole row.
        const int last = state % 64 == 7 ? 600 : 22 + state % 37;
        for (const Rgb p : {0u, 0x5AF0C3u, kWhite}) {
            rop_PatternA = bandPlayer.brushColour = p;
            for (const Rgb s : {0u, 0x3CCC96u, kWhite}) {
                bandPlayer.sourceColour = s;
                const auto plainRule = [&](int a, int b) {
                    while (a <= b) band_RgbRopPixel(pixel(a++), s);
                };
                ASSERT_TRUE(followsRule(2, 9, plainRule, [&](int) { return std::pair(p, s); }));
                ASSERT_TRUE(followsRule(
                    2, last, [](int a, int b) { band_RgbSpanSource(0, a, b); }, [&](int) { return std::pair(p, s); }));
                ASSERT_TRUE(followsRule(
                    2, last, [](int a, int b) { band_RgbSpanTiled(0, a, b); },
                    [&](int x) { return std::pair(tileAt(x), s); }));
            }
            for (const bool tiled : {false, true}) {
                ASSERT_TRUE(followsRule(
                    2, last,
                    [&](int a, int b) {
                        // The source pointer starts at the span's own first pixel, whereas the
                        // tile is looked up by the column on the page. A span from 2 reads source
                        // pixel 2 and tile pixel 2 % 5.
                        band_RgbPaintSpan(band_ChoosePainter(Tag::image, tiled ? Pattern::tile : Pattern::brush), 0, a,
                                          b, &sources[3 * a]);
                    },
                    [&](int x) { return std::pair(tiled ? tileAt(x) : p, sourceAt(x)); }));
            }
        }
    }
}

TEST_F(Painters, FillOfEveryLengthTouchesExactlyItsPixelsAndIsClearedAgain) {
    bandPlayer.brushColour = 0x123456;
    for (const bool wide : rowLoops()) {
        wideRows = wide;
        for (int count = 1; count < 230; ++count) {
            band_ClearRaster();
            // The span runs from 5 to 4 + count, both included, so count 1 paints column 5 alone.
            // The longest ends at 233, and the check goes on to 249.
            band_RgbSpanBrush(band_ChoosePainter(Tag::vector, Pattern::brush), 0, 5, 4 + count);
            for (int x = 0; x < 250; ++x) {
                const bool inside = x >= 5 && x < 5 + count;
                ASSERT_EQ(loadRgb(pixel(x)), inside ? 0x123456 : kWhite) << wide << " " << count << " " << x;
                ASSERT_EQ(bandBuffers.BandTagPlane[x], inside ? 194 : 0);
            }
        }
    }
    band_ClearRaster();
    // The widest fill was the last thing painted, so one pixel that clearing passes over anywhere
    // in the buffer shows here.
    EXPECT_EQ(std::ranges::count(bandBuffers.BandRgbBuffer, 0xFF), int(kRgbBufferBytes));
}

TEST_F(Painters, GlyphRowsOfEveryWidthPaintExactlyTheirSetBits) {
    // The empty word is passed over where the glyph is painted a word at a time, but not what follows it.
    const uint32_t bits[] = {0xB5000FF1, 0, 0xFFFFFFFF, 0x1234ABCD};
    constexpr Rgb kGlyph = 0x123456, kEarlier = 0x0F33FF;
    // What the row held before: a colour in every pixel, or white with one span [from, to] painted on it, which may be
    // empty, lie to either side of the glyph, under it or just after it.
    struct Before {
        bool colours;
        int from, to;
    };
    // A painter keeps the brush colour that held when it was chosen, so earlier goes on painting
    // kEarlier after the brush has changed.
    bandPlayer.brushColour = kEarlier;
    const SpanPainter earlier = band_ChoosePainter(Tag::vector, Pattern::brush);
    bandPlayer.brushColour = kGlyph;
    const SpanPainter glyph = band_ChoosePainter(Tag::mask, Pattern::brush);
    for (const bool wide : rowLoops()) {
        wideRows = wide;
        // From 10 to 137 the glyph grows from 1 to 128 pixels, the whole of the four words. With
        // first at 13, the ends 10 to 12 give an empty box, which must paint nothing.
        for (int last = 10; last < 138; ++last) {
            // The bitmap's left edge stays at column 10 in both cases, so a glyph from 13 starts
            // three bits into its first word.
            for (const int first : {10, 13}) {
                const Before befores[] = {{true, 1, 0},
                                          {false, 1, 0},
                                          {false, 0, first - 1},
                                          {false, first + 2, first + 4},
                                          {false, last + 1, last + 3},
                                          {false, last + 8, last + 9}};
                for (const auto& [colours, from, to] : befores) {
                    band_ClearRaster();
                    if (colours) {
                        for (int x = 0; x < 160; ++x) storeRgb(pixel(x), below(x));
                        std::fill_n(bandBuffers.BandTagPlane.begin(), 160, 194);
                        // The colours were stored past the painters, so the band has to be told
                        // that it is dirty; the next band_ClearRaster must take them away.
                        band_MarkAllDirty();
                    }
                    // With from 1 and to 0 the span is empty and the row stays as it was prepared.
                    band_RgbSpanBrush(earlier, 0, from, to);
                    band_RgbPaintGlyphRows(glyph, {first, 0, last, 0}, bits, 4, 10);
                    for (int x = 0; x < 160; ++x) {
                        // The shift brings the pixel's bit to the top of its word, the leftmost
                        // pixel being the highest bit. The tests on x come first, so no index is
                        // formed for a column left of the bitmap.
                        const bool set = x >= first && x <= last && bits[(x - 10) / 32] << (x - 10) % 32 & 0x80000000;
                        const bool painted = colours || (x >= from && x <= to);
                        const Rgb colour = colours ? below(x) : painted ? kEarlier : kWhite;
                        ASSERT_EQ(loadRgb(pixel(x)), set ? kGlyph : colour)
                            << wide << " " << last << " " << x << " " << from;
                        // A mask is tagged 3 and a vector span 194; 0 means that nothing was
                        // painted. Pixels between the glyph's bits keep the tag they had.
                        ASSERT_EQ(bandBuffers.BandTagPlane[x], set ? 3 : painted ? 194 : 0) << last << " " << x;
                    }
                }
            }
        }
    }
}

TEST_F(Painters, GlyphAtTheEndOfARowLeavesTheNextRowAsItWas) {
    const uint32_t bits[] = {0xA5A5A5A5, 0x5AC3F00F, 0xFFFF0000, 0x96696996};
    bandPlayer.brushColour = 0x0F33FF;
    const SpanPainter earlier = band_ChoosePainter(Tag::vector, Pattern::brush);
    bandPlayer.brushColour = 0x123456;
    const SpanPainter glyph = band_ChoosePainter(Tag::mask, Pattern::brush);
    for (const bool wide : rowLoops()) {
        wideRows = wide;
        for (int width = 1; width <= 128; ++width) {
            band_ClearRaster();
            // Row 1 gets its span before the glyph is painted in row 0. A store of several pixels
            // at once that runs past column 639 would land on these ten pixels.
            band_RgbSpanBrush(earlier, 1, 0, 9);
            band_RgbPaintGlyphRows(glyph, {kWidth - width, 0, kWidth - 1, 0}, bits, 4, kWidth - width);
            // Columns from kWidth on are the start of row 1 in the same buffer, and must still
            // hold the earlier colour and its tag.
            for (int x = kWidth - width; x < kWidth + 10; ++x) {
                const bool set = x < kWidth && bitAt(bits, x - (kWidth - width));
                ASSERT_EQ(loadRgb(pixel(x)), set ? 0x123456 : x < kWidth ? kWhite : 0x0F33FF) << width << " " << x;
                ASSERT_EQ(bandBuffers.BandTagPlane[x], set ? 3 : x < kWidth ? 0 : 194) << width << " " << x;
            }
        }
    }
}

TEST_F(Painters, GlyphsOfManyRowsPaintExactlyTheirSetBitsAndAreClearedAgain) {
    // Runs of random lengths, so that runs of every length meet both ends of a row and the edges of its words.
    std::mt19937 random(7);
    // Two lines more than the glyph has rows leave an untouched one above it and one below, so
    // that writing outside the box is noticed.
    constexpr int kRows = 5, kWords = 4, kLeft = 21, kLines = kRows + 2;
    uint32_t bits[kRows * kWords] = {};
    for (int i = 0, set = 0, left = 0; i < kRows * kWords * 32; ++i, --left) {
        // left counts down what remains of the run. At 0 a new length from 1 to 20 is drawn and
        // the bit flips, so the bitmap begins with a set run.
        if (left == 0) left = 1 + random() % 20, set ^= 1;
        bits[i / 32] |= uint32_t(set) << (31 - i % 32);
    }
    bandPlayer.brushColour = 0x0F33FF;
    const SpanPainter earlier = band_ChoosePainter(Tag::vector, Pattern::brush);
    bandPlayer.brushColour = 0xF0CCAA;
    const SpanPainter glyph = band_ChoosePainter(Tag::mask, Pattern::brush);
    // Below the glyph: colours everywhere, white everywhere, or white with a span under the middle row only, so that
    // rows painted whole and rows painted run by run come in one glyph.
    enum class Below { colours, white, spanInOneRow };
    const auto belowAt = [](Below below, int i, int width) {
        const int x = i % kWidth, y = i / kWidth;
        if (below == Below::colours) return std::pair(Painters::below(i + y), 194);
        const bool underSpan = below == Below::spanInOneRow && y == 3 && x >= kLeft + width / 2 && x <= kLeft + width;
        return underSpan ? std::pair(Rgb(0x0F33FF), 194) : std::pair(kWhite, 0);
    };
    for (const bool wide : rowLoops()) {
        wideRows = wide;
        for (int width = 1; width <= kWords * 32; ++width) {
            for (const Below below : {Below::colours, Below::white, Below::spanInOneRow}) {
                band_ClearRaster();
                if (below == Below::colours) {
                    for (int i = 0; i < kLines * kWidth; ++i) storeRgb(pixel(i), belowAt(below, i, width).first);
                    std::fill_n(bandBuffers.BandTagPlane.begin(), kLines * kWidth, 194);
                    band_MarkAllDirty();
                }
                if (below == Below::spanInOneRow) band_RgbSpanBrush(earlier, 3, kLeft + width / 2, kLeft + width);
                // The box may be narrower than the four words of a row; set bits beyond its right
                // edge must not be painted.
                band_RgbPaintGlyphRows(glyph, {kLeft, 1, kLeft + width - 1, kRows}, bits, kWords, kLeft);
                for (int i = 0; i < kLines * kWidth; ++i) {
                    const int x = i % kWidth, y = i / kWidth, column = x - kLeft;
                    const bool set =
                        y >= 1 && y <= kRows && column >= 0 && column < width && bitAt(&bits[(y - 1) * kWords], column);
                    const auto [colour, tag] = belowAt(below, i, width);
                    ASSERT_EQ(loadRgb(pixel(i)), set ? 0xF0CCAA : colour)
                        << wide << " " << width << " " << x << " " << y;
                    ASSERT_EQ(bandBuffers.BandTagPlane[i], set ? 3 : tag)
                        << wide << " " << width << " " << x << " " << y;
                }
            }
            // The last glyph had a span beneath one row only, so clearing has to deal with rows
            // touched in different ways. Colours and tags are both looked at, over the lines above
            // and below as well.
            band_ClearRaster();
            ASSERT_EQ(std::count(pixel(0), pixel(kLines * kWidth), 0xFF), 3 * kLines * kWidth) << width;
            ASSERT_EQ(
                std::count(bandBuffers.BandTagPlane.begin(), bandBuffers.BandTagPlane.begin() + kLines * kWidth, 0),
                kLines * kWidth);
        }
    }
}

TEST_F(Painters, SpansStopAtTheBand) {
    const SpanPainter painter = band_ChoosePainter(Tag::vector, Pattern::brush);
    for (const int y : {-1, 3, 8}) band_RgbSpanBrush(painter, y, -40000, 40000);
    EXPECT_EQ(std::ranges::count(bandBuffers.BandTagPlane, 194), kWidth);
    EXPECT_EQ(bandBuffers.BandTagPlane[3 * kWidth], 194);
}

TEST_F(Painters, ImageMergedIntoTextOrShapesIsTaggedAsVectorPixelByPixel) {
    const auto tagsAfter = [](uint8_t code) {
        // The five pixels were last painted by nothing, a mask, nothing, a vector shape and an
        // image. An operation that reads the page turns 3 and 194 into 194 and the rest into 129;
        // a plain copy makes all five 129.
        std::ranges::copy(Bytes{0, 3, 0, 194, 129}, bandBuffers.BandTagPlane.begin());
        bandPlayer.rop_CurrentIndex = code;
        band_RgbSpanSource(0, 0, 4);
        return Bytes(&bandBuffers.BandTagPlane[0], &bandBuffers.BandTagPlane[5]);
    };
    EXPECT_EQ(tagsAfter(0x66), (Bytes{129, 194, 129, 194, 129}));
    EXPECT_EQ(tagsAfter(0x88), tagsAfter(0x66));
    EXPECT_EQ(tagsAfter(0xCC), Bytes(5, 129));
}

TEST(RasterOperations, ReachTheBandFromAJob) {
    constexpr Rgb kBelow = 0xAA55C3;
    // White is the one brush colour that the transparent pattern mode skips, so the same codes run
    // once with it and once with a colour.
    for (const Rgb brush : {0x0FF0CCu, kWhite}) {
        Job job = Job::onPage().noPen().brush(0xC3, 0x55, 0xAA).rectangle(0, 0, 545, 100);
        job.brush(uint8_t(brush), uint8_t(brush >> 8), uint8_t(brush >> 16));
        for (int mode = 0; mode < 4; ++mode) {
            job.op(Op::SetPaintTxMode, Id::TxMode, ubyte(mode & 1))
                .op(Op::SetSourceTxMode, Id::TxMode, ubyte(mode >> 1));
            // Code 255 strokes even with a null pen, so it keeps its distance.
            for (int code = 0; code < 256; ++code) {
                // The boxes stand 2 columns apart, code 254 at 508, and the four modes 10 lines
                // apart, so that no box touches what another has painted.
                const int x = code == 255 ? 530 : 2 * code;
                job.rop(code).rectangle(x, 10 * mode, x + 2, 10 * mode + 4);
            }
        }
        const PrintedPage page = print(job);
        for (int index = 0; index < 1024; ++index) {
            const int code = index % 256, mode = index / 256;
            // A code that changes nothing once the transparent cases are struck from its truth table is not drawn.
            const int struck = (mode & 1 && code >> 4 != (code & 15) ? 0x30 : 0) |
                               (mode & 2 && (code & 0xCC) >> 2 != (code & 0x33) ? 0xCC : 0);
            // A code is compared with 0xAA, which leaves the page as it is. Pattern mode strikes
            // bits 4 and 5 (0x30), source mode 0xCC, each only if the code depends on that
            // operand. Code 0x9A differs from 0xAA in just 0x30, so in mode 1 it is not drawn,
            // though the pixel rule would change the page under a coloured brush.
            const bool drawn = ((code ^ 0xAA) & ~struck) != 0;
            ASSERT_EQ(page.at(code == 255 ? 530 : 2 * code, 10 * mode),
                      drawn ? byPixelRule(code, mode, brush, 0, kBelow) : kBelow)
                << index;
        }
    }
}

TEST(RasterOperations, NullBrushFillsOnlyWhereThePatternPlaysNoPart) {
    const auto filled = [](int code) {
        return print(Job::onPage().noPen().noBrush().rop(code).rectangle(0, 0, 10, 10)).count(0);
    };
    // 0x00 gives black and 0xCC the source, which is black for a shape, so both fill 10 by 10
    // pixels without a brush. 0xF0 is the pattern itself and has nothing to paint with.
    EXPECT_EQ(filled(0x00), 100);
    EXPECT_EQ(filled(0xCC), 100);
    EXPECT_EQ(filled(0xF0), 0);
}

// Plain boxes are painted last first, each only where no later one lies; the page must be as if painted in order. A
// box that reads what lies below, a clip, a slanted shape and more boxes than are held at once all come between them:
// in the first band most of them lie under later ones, in the second none does.
TEST(OverlappingBoxes, ShowWhatPaintingInOrderShows) {
    constexpr int kWidth = 545, kHeight = 610, kCopyBrush = 0xF0, kXorBrush = 0x5A;
    std::vector<Rgb> expected(kWidth * kHeight, kWhite);
    std::vector<bool> painted(kWidth * kHeight);
    // The model paints straight away, in the order of the job, cut to the page. painted is kept
    // apart from the colours because a white box on white paper changes no colour.
    const auto paint = [&](PixelBox box, Rgb colour, bool xors) {
        for (int y = std::max(box.top, 0); y <= std::min(box.bottom, kHeight - 1); ++y) {
            for (int x = std::max(box.left, 0); x <= std::min(box.right, kWidth - 1); ++x) {
                Rgb& pixel = expected[y * kWidth + x];
                pixel = xors ? pixel ^ colour : colour;
                painted[y * kWidth + x] = true;
            }
        }
    };
    std::mt19937 random(7);
    const auto below = [&](int n) { return int(random() % n); };
    Job job = Job::onPage().noPen();
    for (int i = 0; i < 4500; ++i) {
        // Most of them crowd into the first band, more of them than are held at once.
        const int x = below(kWidth), y = i % 3 ? below(120) : below(kHeight), width = 1 + below(i % 4 ? 60 : 300);
        const int height = 1 + below(i % 3 ? 40 : 150);
        const Rgb colour = random() & kWhite;
        // Ten boxes XOR with the page, at i = 50, 151 and so on to 959; they read what lies below
        // and so need the earlier boxes on the page first. The later thousands have none, which
        // lets many plain boxes gather.
        const bool xors = i < 1000 && i % 101 == 50, asPath = i % 7 == 3, clipped = i % 500 == 250;
        job.brush(uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16)).rop(xors ? kXorBrush : kCopyBrush);
        PixelBox box = {x, y, x + width - 1, y + height - 1};
        if (clipped) {
            job.op(Op::PushGS).clipRectangle(x + width / 3, y, x + width, y + height / 2);
            // The clip's right and bottom edges are not part of it, hence the 1 taken off. A box
            // one line high has height / 2 = 0, so the intersection is empty and the model paints
            // nothing.
            box = intersection(box, {x + width / 3, y, x + width - 1, y + height / 2 - 1});
        }
        if (asPath) {
            // The corners go round the same box that rectangle would paint, so the model needs no
            // case for a path.
            job.polygon({x, y, x, y + height, x + width, y + height, x + width, y}).op(Op::PaintPath);
        } else {
            job.rectangle(x, y, x + width, y + height);
        }
        if (clipped) job.op(Op::PopGS);
        paint(box, colour, xors);
    }
    // Small boxes side by side, some of them white.
    for (int i = 0; i < 2200; ++i) {
        const int x = i % 100 * 5, y = 300 + i / 100 * 4;
        const Rgb colour = i % 9 ? Rgb(random() & kWhite) : kWhite;
        job.brush(uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16)).rectangle(x, y, x + 3, y + 2);
        paint({x, y, x + 2, y + 1}, colour, false);
    }
    // A slanted shape is painted after the boxes below it.
    job.brush(4, 5, 6).rop(kCopyBrush).rectangle(150, 30, 200, 90);
    paint({150, 30, 199, 89}, 0x060504, false);
    job.brush(1, 2, 3).polygon({100, 10, 200, 10, 250, 110, 150, 110}).op(Op::PaintPath);
    const PixelBox slanted = {100, 10, 250, 110}, inside = {160, 40, 190, 80};
    paint(inside, 0x030201, false);
    // Rows of one pixel come after a box that reads what lies below, so that nothing is held, and then among boxes that
    // are held, some of which cover them.
    job.brush(7, 8, 9).rop(kXorBrush).rectangle(0, 555, 30, 600).rop(kCopyBrush);
    paint({0, 555, 29, 599}, 0x090807, true);
    for (int i = 0; i < 60; ++i) {
        const int x = below(kWidth - 40), y = 560 + below(40), width = 1 + below(40);
        const Rgb colour = random() & kWhite;
        job.brush(uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16));
        // At i = 10, 30 and 50 a box 120 wide and 10 high comes between the one-line boxes,
        // covering earlier ones and lying beneath later ones.
        if (i % 20 == 10) {
            job.rectangle(x, y - 5, x + 120, y + 5);
            paint({x, y - 5, x + 119, y + 4}, colour, false);
        } else {
            job.rectangle(x, y, x + width, y + 1);
            paint({x, y, x + width - 1, y}, colour, false);
        }
    }
    const PrintedPage page = print(job);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const auto within = [x, y](const PixelBox& box) { return !isEmpty(intersection(box, {x, y, x, y})); };
            // Within the box around the slanted shape only the inner part is compared, as the
            // model does not draw its edges.
            if (!within(slanted) || within(inside)) {
                wrong += page.at(x, y) != expected[y * kWidth + x];
                // This finds a box that was lost or wrongly added where its colour equals what was
                // there, such as the white ones.
                wrong += (page.tagAt(x, y) != 0) != painted[y * kWidth + x];
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ScreenIndex, NamesEverySetThatAFullTableHoldsAndNoNewOne) {
    const auto atEndPage = [] {
        std::vector<uint8_t> thresholds(257);
        std::vector<ScreenSet> sets(257);
        // The screens differ only in the address of their threshold, as the thresholds themselves
        // are all 0. That is enough to make 257 different sets.
        for (size_t i = 0; i < sets.size(); ++i) sets[i].fill(PlaneScreen{1, 1, 0, 0, &thresholds[i]});
        const auto indexOf = [](const ScreenSet& set) {
            bandPlayer.currentScreenSet = &set;
            return int(band_CurrentScreenIndex());
        };
        ASSERT_TRUE(band_EnableScreenIndex());
        for (int i = 0; i < 255; ++i) ASSERT_EQ(indexOf(sets[i]), i + 1);
        // Indices 1 to 255 are given out and 0 stands for no set, so the 256th set gets 0. Sets
        // already in the table keep their index, and a copy with equal contents is found as well.
        EXPECT_EQ(indexOf(sets[255]), 0);
        EXPECT_EQ(indexOf(sets[0]), 1);
        EXPECT_EQ(indexOf(ScreenSet(sets[200])), 201) << "an equal copy";
        EXPECT_EQ(indexOf(sets[256]), 0);
        // The sets are local to this function, so the player must not go on pointing at one of
        // them.
        bandPlayer.currentScreenSet = nullptr;
        band_DisableScreenIndex();
    };
    run(Job::onPage().end(), {.atEndPage = atEndPage});
}

// Each object leaves its own index in the plane where it paints, 0 for no set included, whatever lay below.
TEST(ScreenIndex, EveryObjectWritesItsOwnIndexOverWhatLayBelow) {
    const auto atEndPage = [] {
        std::vector<uint8_t> thresholds(1);
        ScreenSet set;
        set.fill(PlaneScreen{1, 1, 0, 0, thresholds.data()});
        ASSERT_TRUE(band_EnableScreenIndex());
        const auto indexAfterSpan = [](const ScreenSet* current) {
            bandPlayer.currentScreenSet = current;
            // The painter is chosen after the set has been made current, and the same span is
            // painted each time, so column 15 holds the index of the object before until this one
            // writes its own.
            band_RgbSpanBrush(band_ChoosePainter(Tag::vector, Pattern::brush), 0, 10, 19);
            return int(screenIndex.BandScreenIndexPlane[15]);
        };
        EXPECT_EQ(indexAfterSpan(&set), 1);
        // Without a set the span must write 0 over the 1 left by the first; leaving the plane
        // alone would give these pixels a set they were not painted with.
        EXPECT_EQ(indexAfterSpan(nullptr), 0);
        EXPECT_EQ(indexAfterSpan(&set), 1);
        bandPlayer.currentScreenSet = nullptr;
        band_DisableScreenIndex();
    };
    run(Job::onPage().rectangle(0, 0, 30, 2).end(), {.atEndPage = atEndPage});
}

}  // namespace
}  // namespace vesk::test
