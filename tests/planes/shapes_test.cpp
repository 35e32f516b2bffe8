/*
 * Plays hand-made command words through both plane engines and checks the pixels they set. painted
 * copies the words into a block, plays it into a zeroed buffer for either engine, demands the same
 * bits from both and returns the runs with inclusive ends. Commands hold the addresses of clips
 * and tiles as two words, so those objects must outlive the call. The span and ROP tests call the
 * lower functions directly and compare them with the rule for a ROP code.
 */
#include <random>

#include "planes/plane_page.h"
#include "planes/plane_walkers.h"
#include "raster/pattern/tile.h"

namespace vesk::test {
namespace {

using Words = std::vector<uint32_t>;
using Spans = std::vector<std::array<int, 3>>;  // y, x0, x1

constexpr uint32_t at(int x, int y) { return packHalves(x, y); }

// What a command paints of a band of 64 columns and the lines top..top + 7, which both engines must agree on. The
// buffer has no word to spare.
Spans painted(const Words& words, int top = 0, int commands = 1) {
    BandDlBlock block{};
    std::ranges::copy(words, block.words);
    Words a(16), b(16);
    const BandPlay band = {top, top + 7, 0, 64, 2, commands, &block, nullptr};
    EXPECT_EQ(band_PlanePlayList({band, a.data()}), 1);
    EXPECT_EQ(band_BPlayList({band, b.data()}), 1);
    EXPECT_EQ(a, b);
    Spans spans;
    for (int row = 0; row < 8; ++row) {
        forEachBitRun(&a[2 * row], 0, 63, [&](int x0, int x1) { spans.push_back({top + row, x0, x1}); });
    }
    return spans;
}

Words trapezoid(int left, int right, int leftBottom, int rightBottom, int lastRow, uint32_t mark = 0) {
    return {dlCommand(DL_TRAPEZOIDS, 1),
            at(left, right) | mark,
            at(leftBottom, rightBottom),
            at(0, lastRow),
            0xC000C000,
            0xC000C000};
}

TEST(PlaneShapes, CoverTheirOwnPixels) {
    // A rectangle leaves out its right and bottom edges, while a line includes both ends whichever
    // way it runs. A trapezoid includes its right column unless kStrokeMarkBit drops it: 4 to 9
    // becomes 4 to 8, and a single column becomes nothing. Where its sides have crossed, here
    // below column 6 of row 1, nothing is painted.
    const std::pair<Words, Spans> cases[] = {
        {{dlCommand(DL_RECT), at(10, 5), at(20, 7)}, {{5, 10, 19}, {6, 10, 19}}},
        {{dlCommand(DL_LINE), at(30, 1), at(20, 1)}, {{1, 20, 30}}},
        {{dlCommand(DL_LINE), at(0, 0), at(10, 2)}, {{0, 0, 5}, {1, 5, 10}, {2, 10, 10}}},
        {{dlCommand(DL_LINE), at(40, 0), at(30, 2)}, {{0, 35, 40}, {1, 30, 35}, {2, 30, 30}}},
        {trapezoid(4, 9, 4, 9, 0), {{0, 4, 9}}},
        {trapezoid(4, 9, 4, 9, 0, kStrokeMarkBit), {{0, 4, 8}}},
        {trapezoid(4, 4, 4, 4, 1, kStrokeMarkBit), {}},
        {trapezoid(4, 8, 8, 4, 2), {{0, 4, 8}, {1, 6, 6}}},
        {{dlCommand(DL_TRIANGLE, kNoClip), at(9, 7), at(35, 7), at(3, 7)}, {{7, 3, 35}}},
    };
    for (const auto& [words, spans] : cases) EXPECT_EQ(painted(words), spans);
}

TEST(PlaneShapes, AreLimitedToTheBand) {
    Spans wholeBand;
    for (int y = 8; y < 16; ++y) wholeBand.push_back({y, 0, 63});
    EXPECT_EQ(painted({dlCommand(DL_RECT), at(-40, -9), at(900, 900)}, 8), wholeBand);
    EXPECT_EQ(painted(trapezoid(-5, 700, -70, 900, 500), 8), wholeBand);
    EXPECT_EQ(painted({dlCommand(DL_TRIANGLE, kNoClip), at(0, -900), at(3000, 900), at(-3000, 900)}, 8), wholeBand);
}

TEST(PlaneShapes, ALineThatEndsOnABandsFirstRowStopsAtItsEnd) {
    // Rows 6 and 7 lie above the band; on row 8 just the end point, column 20, is left.
    EXPECT_EQ(painted({dlCommand(DL_LINE), at(0, 6), at(20, 8)}, 8), (Spans{{8, 20, 20}}));
}

TEST(PlaneShapes, OnlyAnUnclippedParallelogramOutsideAGroupIsAStrip) {
    const ClipRect clip = {0, 0, 21, 7};
    const auto upright = [&](int x, int firstX, uint32_t firstY, bool clipped) {
        Words words = {dlCommand(DL_PARALLELOGRAM, clipped ? kInlineClip : kNoClip)};
        if (clipped) words.insert(words.end(), {lowWord(&clip), highWord(&clip)});
        // A corner and two edge vectors in 16.16 fixed point: the corner is (x, 0), and the second
        // edge drops one line.
        words.insert(words.end(), {uint32_t(x) << 16, 0, uint32_t(firstX) << 16, firstY, 0, kFixedOne});
        return painted(words);
    };
    // 0x17FFF is just under 1.5 lines: unclipped, the shape becomes a strip one column wider on
    // either side, 9 to 23. At 0x18000, or with a clip, it keeps to the columns from 10 to 22, and
    // the clip's inclusive right edge cuts that to 21.
    EXPECT_EQ(upright(10, 12, 0x17FFF, false), (Spans{{0, 9, 16}, {1, 9, 23}, {2, 16, 23}}));
    EXPECT_EQ(upright(10, 12, 0x18000, false), (Spans{{0, 10, 18}, {1, 10, 22}, {2, 18, 22}}));
    EXPECT_EQ(upright(10, 12, 0x17FFF, true), (Spans{{0, 10, 18}, {1, 10, 21}, {2, 18, 21}}));
    EXPECT_EQ(upright(22, -12, 0, true), (Spans{{0, 10, 21}, {1, 10, 21}}));

    Spans inGroup;
    const auto note = [&](int y, int x0, int x1) { inGroup.push_back({y, x0, x1}); };
    for (const int lean : {4, -4}) {
        band_WalkGroupParallelogram({{10 << 16, 0}, {5 << 16, 0}, {lean << 16, 2 << 16}}, {0, 0, 63, 7}, note);
    }
    EXPECT_EQ(inGroup, (Spans{{0, 12, 17}, {1, 14, 19}, {0, 10, 15}, {1, 8, 13}}));
}

TEST(PlaneGroups, ThatAreReadOverEndAfterTheirLastCountedWord) {
    const ClipRect clip = {0, 0, 63, 7};
    RenderedTile tile{};
    const uint32_t glyph = 0;  // never read
    const Words glyphWithItsClip = {
        dlCommand(DL_GLYPH, kInlineClip), lowWord(&clip), highWord(&clip), at(0, 0), lowWord(&glyph), highWord(&glyph)};
    const std::pair<bool, Words> cases[] = {{true, glyphWithItsClip}, {false, {}}};  // colour band, enclosed words
    for (const auto& [colourBand, enclosed] : cases) {
        Words words = {dlCommand(DL_GROUP, uint32_t(enclosed.size())), at(0, 0), at(63, 7), lowWord(&tile),
                       highWord(&tile)};
        words.insert(words.end(), enclosed.begin(), enclosed.end());
        words.insert(words.end(), {dlCommand(DL_RECT), at(10, 5), at(20, 7)});
        planePassA.bColorBand = colourBand;
        // The 2 counts the group and the rectangle but not the enclosed glyph. An engine that
        // misjudged where the group ends would take the wrong words for the rectangle.
        EXPECT_EQ(painted(words, 0, 2), (Spans{{5, 10, 19}, {6, 10, 19}})) << colourBand;
        EXPECT_FALSE(tile.planeTiles);
        planePassA = {};
    }
}

TEST(PlaneSpans, FollowThePixelRuleAtEveryAlignment) {
    const struct {
        SpanFunction *fill, *mask;
        int patternWords;
    } forms[] = {{band_SpanFillSolid, band_SpanMaskSolid, 0},
                 {band_SpanFillCell1, band_SpanMaskCell1, 1},
                 {band_SpanFillCellN, band_SpanMaskCellN, 3}};
    std::mt19937 random(1);
    const auto noise = [&](size_t count) {
        Words words(count);
        std::ranges::generate(words, std::ref(random));
        return words;
    };
    for (int round = 0; round < 3000; ++round) {
        const auto& form = forms[round % 3];
        // x1 is at most 99 + 89 = 188, inside the 192 columns of six words. The object starts up
        // to 69 columns before the span, so its bits need not line up with the row's words.
        const int x0 = random() % 100, x1 = x0 + random() % 90, objectX = x0 - int(random() % 70);
        const int patternX = random() % 256, code = random() % 256;
        const bool masked = random() & 1, combines = random() & 1, solid = random() & 1;
        const Words before = noise(6), pattern = noise(form.patternWords);
        const Words object = noise(wordsForBits(x1 - objectX + 1));
        Words row = before;
        rop_PatternB = solid ? ~0u : 0;
        (masked ? form.mask : form.fill)({row.data(), x0, x1, pattern, patternX, object, objectX,
                                          combines ? rop_TableB[code] : nullptr, &rop_PatternB});
        for (int x = 0; x < 192; ++x) {
            const bool touched = x >= x0 && x <= x1 && (!masked || bitAt(object.data(), x - objectX));
            const bool p = pattern.empty() ? solid : bitAt(pattern.data(), floorMod(x - patternX, 32 * pattern.size()));
            const bool d = bitAt(before.data(), x);
            // Bit 4p + 2s + d of a ROP code is its result, with s = 1 where the object paints. For
            // 0x5A and p = 1, d = 0 picks bit 6, a 1, and d = 1 picks bit 7, a 0. Without a ROP
            // the pattern is stored as it is.
            ASSERT_EQ(bitAt(row.data(), x), !touched ? d : combines ? code >> (4 * p + 2 + d) & 1 : p) << round;
        }
    }
}

TEST(PlaneRops, DoToInkWhatTheCodeDoesToLight) {
    rop_PatternA = ~(rop_PatternB = 0xF0F0F0F0);
    for (int code = 0; code < 256; ++code) {
        // Ink is the complement of light, so inputs and result all turn over: bit n must be the
        // complement of the code's bit 7 - n. 0xFC, an or of pattern and source, becomes 0xC0, an
        // and.
        EXPECT_EQ(rop_TableB[rop_InvertTable[255 - code]](0xCCCCCCCC, 0xAAAAAAAA),
                  ~rop_TableA[code](~0xCCCCCCCC, ~0xAAAAAAAA));
    }
}

}  // namespace
}  // namespace vesk::test
