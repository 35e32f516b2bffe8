/*
 * Runs jobs that define and select raster patterns, then compares the printed colours or the
 * reported fault. Most tests chain definePattern and selectPattern on a Job and read the result
 * through print, run or faultOf. The job is built up in place by its operators, so tests that need
 * several endings from one beginning copy it first. What is covered is the decoding of pattern
 * data, the order of the operators, how long a definition lasts, and what a source keeps once it
 * has been selected.
 */
#include <gtest/gtest.h>

#include "raster/pattern/raster_pattern.h"
#include "support/pattern_builder.h"
#include "support/run_job.h"

namespace vesk::test {
namespace {

using Colours = std::vector<Rgb>;

Job& setSpace(Job& job, int space, const Bytes& palette = {}) {
    return job.op(
        Op::SetColorSpace,
        {{Id::ColorSpace, ubyte(space)}, {Id::PaletteDepth, ubyte(2)}, {Id::PaletteData, ubyteArray(palette)}});
}

// The top left corner of a fill with pattern 1, row by row.
Colours cornerOf(Job job, int width, int height) {
    // The filled square is 20 by 20 pixels, so the width and height asked for must not exceed 20.
    // The job comes in by value, which leaves the caller's copy without the fill.
    const PrintedPage printed = print(selectPattern(job).noPen().rectangle(0, 0, 20, 20));
    Colours colours;
    for (int i = 0; i < width * height; ++i) colours.push_back(printed.at(i % width, i / width));
    return colours;
}

Colours greys(const Bytes& levels) {
    Colours colours;
    for (const uint8_t level : levels) colours.push_back(band_GreyRamp(level));
    return colours;
}

Pattern solid(uint8_t red, int persistence, int id = 1) {
    // Red is the low byte of an Rgb, so a pattern made here prints as the plain number passed for
    // red.
    return {.rows = {red, 0, 0}, .id = id, .persistence = persistence};
}

Bytes ramp(size_t count) {
    Bytes bytes(count);
    // The values wrap past 255: palette entry 255 of ramp(768) starts at byte 765, where 775 wraps
    // to 7, hence the expected 0x090807.
    for (size_t i = 0; i < count; ++i) bytes[i] = uint8_t(i + 10);
    return bytes;
}

TEST(RasterPattern, PrintsEveryFormat) {
    struct Space {
        int code;
        Bytes palette;
    };
    const Space grey{1}, rgb{2};
    // Pixels are packed from the high bits down and each row starts on a new byte, so 0xA0, 0x80
    // at one bit is 1, 0, 1, five zeros and 1. Four-bit grey 1 is expected as 31 and 4 as 79,
    // while 0 stays 0. In the last case 0x20 replaces two bytes at offset 0 and 0x01 one byte at
    // offset 1, so the second row keeps the 5 above it and becomes 5, 8.
    const struct {
        Space defined;
        Pattern pattern;
        Space selected;
        Colours expected;
    } cases[] = {
        {grey, {9, 1, {0xA0, 0x80}, {9, 1}, 1, 1, 0, 0}, grey, greys({255, 0, 255, 0, 0, 0, 0, 0, 255})},
        {grey, {3, 2, {0x01, 0xF0, 0x23, 0x40}, {3, 2}, 1, 1, 0, 1}, grey, greys({0, 31, 255, 47, 63, 79})},
        {grey, {2, 1, {7, 8}}, rgb, greys({7, 8})},
        {rgb, {2, 1, {1, 2, 3, 4, 5, 6}}, rgb, {0x030201, 0x060504}},
        {rgb, {3, 1, {255, 0, 0, 0, 255, 0, 0, 0, 255}}, grey, greys({76, 150, 28})},
        {{3}, {1, 1, {1, 2, 3}}, rgb, {0xFCFDFE}},
        {{2, ramp(6)}, {2, 1, {1, 2, 3, 4, 5, 6}}, rgb, {0x030201, 0x060504}},
        // An indexed pattern takes the palette of the moment of its selection.
        {{1, {0, 0}}, {2, 2, {0x80, 0x40}, {2, 2}, 1, 1, 1, 0}, {2, ramp(6)}, {0x0F0E0D, 0x0C0B0A, 0x0C0B0A, 0x0F0E0D}},
        {{2, Bytes(48)}, {3, 1, {0x0F, 0x20}, {3, 1}, 1, 1, 1, 1}, {1, ramp(16)}, greys({10, 25, 12})},
        {{2, Bytes(768)}, {2, 1, {1, 255}, {2, 1}, 1, 1, 1, 2}, {2, ramp(768)}, {0x0F0E0D, 0x090807}},
        {grey, {2, 2, {0xFE, 7, 0, 9}, {2, 2}, 1, 1, 0, 2, 1}, grey, greys({7, 7, 7, 9})},
        {grey, {2, 2, {3, 0, 0x20, 5, 6, 2, 0, 0x01, 8}, {2, 2}, 1, 1, 0, 2, 3}, grey, greys({5, 6, 5, 8})},
    };
    for (const auto& test : cases) {
        Job job = Job::onPage();
        definePattern(setSpace(job, test.defined.code, test.defined.palette), test.pattern);
        setSpace(job, test.selected.code, test.selected.palette);
        EXPECT_EQ(cornerOf(job, test.pattern.width, test.pattern.height), test.expected) << "case " << &test - cases;
    }
}

TEST(RasterPattern, IsNotInvertedByAPaletteThatIsNoLongerInForce) {
    Job job = Job::onPage();
    // Colours in space 3 print inverted. Once space 2 has replaced it, red 9 has to stay 9 and not
    // become 246.
    setSpace(setSpace(job, 3, ramp(6)), 2);
    EXPECT_EQ(cornerOf(definePattern(job, solid(9, 1)), 1, 1), Colours{9});
}

TEST(RasterPattern, JoinsPaddedBlocksAndLeavesEmptyOnesBlack) {
    Job job = Job::onPage();
    setSpace(job, 1).op(Op::BeginRastPattern, Pattern{2, 3}.attributes());
    // Each 99 is padding and must not reach the page. The blocks pad their rows to different
    // lengths, 4 here and 3 in the last one, so the padding has to be worked out for each block.
    readPatternRows(job, 0, 1, {1, 2, 99, 99}, 0, 4);
    readPatternRows(job, 1, 1, {});
    readPatternRows(job, 2, 1, {3, 4, 99}, 0, 3).op(Op::EndRastPattern);
    EXPECT_EQ(cornerOf(job, 2, 3), greys({1, 2, 0, 0, 3, 4}));
}

TEST(RasterPattern, RefusesBadDefinitions) {
    const Fault badValue{Error::IllegalAttributeValue, Subsystem::image};
    const Bytes pixel{1, 2, 3};
    // A three-byte pixel makes two bytes too few and four too many, and the compressed 0xFF, 1
    // yields just two. The six-byte palette holds 2 colours where eight-bit indices need 256. At
    // 65535 by 65535 the pixels alone would take almost 13 GB, which has to end as a fault. A
    // detail of 0 stands for a fault that carries none.
    const struct {
        int space;
        Bytes palette;
        Pattern pattern;
        Fault fault;
        int detail = 0;
    } cases[] = {
        {2, {}, {.rows = pixel, .mapping = 2}, badValue},
        {2, {}, {.rows = pixel, .persistence = 3}, badValue},
        {2, {}, {.rows = pixel, .destination = {1, 0}}, badValue},
        {2, {}, {.width = 0, .depth = 1}, {Error::InternalError, Subsystem::image}, 27},
        {4, {}, {.rows = pixel}, {Error::InternalError, Subsystem::image}, 27},
        {2, {}, {.rows = {0}, .mapping = 1}, {Error::MissingPalette, Subsystem::image}},
        {2, ramp(6), {.rows = {0}, .mapping = 1}, {Error::ImagePaletteMismatch, Subsystem::image}},
        {1, {}, {.rows = {0}, .depth = 0, .compression = 2}, {Error::InternalError, Subsystem::jpeg}, 26},
        {2, {}, {.rows = {1, 2}}, {Error::MissingData}},
        {2, {}, {.rows = {1, 2, 3, 4}}, {Error::ExtraData}},
        {2, {}, {.rows = {0xFF, 1}, .compression = 1}, {Error::MissingData}},
        {2, {}, {65535, 65535}, {Error::InsufficientMemory}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        Job job = Job::onPage();
        // The pattern is never selected, so the fault has to come from the definition itself.
        const JobResult result = run(definePattern(setSpace(job, test.space, test.palette), test.pattern).end());
        EXPECT_EQ(result.fault, test.fault);
        EXPECT_EQ(result.detail, test.detail);
    }
}

TEST(RasterPattern, KeepsItsOperatorsInOrder) {
    const Fault outOfOrder{Error::IllegalOperatorSequence};
    const Job begun = Job::onPage().op(Op::BeginRastPattern, Pattern{1, 2}.attributes());
    Job notBegun = Job::onPage(), halfRead = begun;
    readPatternRows(halfRead, 0, 1, {1, 2, 3});
    EXPECT_EQ(faultOf(readPatternRows(notBegun, 0, 1, {1, 2, 3})), outOfOrder);
    EXPECT_EQ(faultOf(Job::onPage().op(Op::EndRastPattern)), outOfOrder);
    // Ending before any row was read is an error of sequence, whereas ending after one of the two
    // rows is reported as missing data.
    EXPECT_EQ(faultOf(Job(begun).op(Op::EndRastPattern)), outOfOrder);
    EXPECT_EQ(faultOf(Job(halfRead).op(Op::PushGS)), outOfOrder);
    EXPECT_EQ(faultOf(Job(halfRead).op(Op::EndRastPattern)), (Fault{Error::MissingData, Subsystem::image}));
}

TEST(RasterPattern, LeavesNothingWhenThePageEndsInItsDefinition) {
    // Even with persistence 2, which outlasts a page, a definition cut off by the page end must
    // neither be resumed nor become selectable.
    Job job = Job::onPage().op(Op::BeginRastPattern, Pattern{.height = 2, .persistence = 2}.attributes());
    readPatternRows(job, 0, 1, {1, 2, 3}).endPage().beginPage();
    Job resumed = job;
    EXPECT_EQ(faultOf(readPatternRows(resumed, 1, 1, {1, 2, 3})), Fault{Error::IllegalOperatorSequence});
    EXPECT_EQ(faultOf(selectPattern(job)), (Fault{Error::RasterPatternUndefined, Subsystem::patMgr}));
}

TEST(RasterPattern, SelectionChecksTheAxesAndThePalette) {
    Job job = Job::onPage();
    definePattern(setSpace(job, 2, ramp(768)), {.rows = {0}, .mapping = 1});
    for (const size_t length : {6, 900}) {
        Job other = job;
        EXPECT_EQ(faultOf(selectPattern(setSpace(other, 2, ramp(length)))),
                  (Fault{Error::ImagePaletteMismatch, Subsystem::image}));
    }
    // The palette of 768 bytes is still in force here, so the turn of 45 degrees is the one thing
    // left to refuse.
    const JobResult oblique = run(selectPattern(job.op(Op::SetPageRotation, Id::PageAngle, sint16(45))));
    EXPECT_EQ(oblique.fault, (Fault{Error::InternalError, Subsystem::image}));
    EXPECT_EQ(oblique.detail, 22);
}

// Persistence 0 lasts until the PopGS that closes the level of its definition, 1 until the page
// ends, and 2 beyond it. The first sample therefore shows 3, as the inner push and pop leave it
// alone. After the outer pop 2 shows again, then 6 wins over 5 as the newer definition, and the
// next page is left with 1.
TEST(RasterPattern, TheNewestDefinitionThatStillLastsIsSelected) {
    Job job = Job::onPage().noPen();
    int x = 0;
    const auto sample = [&] {
        selectPattern(job).rectangle(x, 0, x + 4, 4);
        // The position keeps counting across the page break, so the fifth sample lies at x = 16 on
        // the second page.
        x += 4;
    };
    definePattern(job, solid(1, 2));
    definePattern(job, solid(2, 1)).op(Op::PushGS);
    definePattern(job, solid(3, 0)).op(Op::PushGS).op(Op::PopGS);
    sample();
    definePattern(job, solid(4, 1, 9)).op(Op::PopGS);
    sample();
    job.op(Op::PushGS);  // the temporary pattern stays gone, although a page pattern was defined after it
    sample();
    definePattern(job, solid(5, 0));
    definePattern(job, solid(6, 1));
    sample();
    job.endPage().beginPage().noPen();
    sample();
    const JobResult result = run(job.end());
    ASSERT_EQ(result.pages.size(), 2u);
    const PrintedPage& first = result.pages[0];
    EXPECT_EQ((Colours{first.at(1, 1), first.at(5, 1), first.at(9, 1), first.at(13, 1), result.pages[1].at(17, 1)}),
              (Colours{3, 2, 2, 6, 1}));
}

TEST(RasterPattern, ASourceIsRestoredWithItsOwnPatternAndAxes) {
    for (const Op source : {Op::SetBrushSource, Op::SetPenSource}) {
        Job plain = Job::onPage();
        (source == Op::SetBrushSource ? plain.noPen() : plain.noBrush().penWidth(9));
        selectPattern(definePattern(plain, {2, 2, ramp(12), {2, 2}, 1, 0}), 1, {}, source);
        Job nested = plain;
        nested.op(Op::PushGS).op(Op::SetPageRotation, Id::PageAngle, sint16(90));
        // The nested level redefines pattern 1 with another size and other axes, and the line
        // after the pop defines it once more without selecting it. The restored source must hold
        // on to the pattern it was selected with, not look the number up again.
        selectPattern(definePattern(nested, {9, 7, ramp(189), {30, 20}, 1, 0}), 1, {}, source).op(Op::PopGS);
        definePattern(nested, solid(1, 0));
        EXPECT_EQ(print(nested.rectangle(0, 0, 40, 40)), print(plain.rectangle(0, 0, 40, 40))) << int(source);
    }
}

TEST(RasterPattern, AnswersQuestionsAboutADefinition) {
    Job job = Job::onPage();
    definePattern(definePattern(job, {3, 5, ramp(45), {1, 1}, 1, 2}), solid(0, 1, 2));
    const auto ask = [] {
        EXPECT_TRUE(pat_IsSessionPattern(1));
        EXPECT_FALSE(pat_IsSessionPattern(2) || pat_IsSessionPattern(3));
        // The width of 1056 is the least common multiple of 3, 88 and 32, and the height of 440
        // that of 5 and 88.
        EXPECT_EQ(pat_TileSize(*pat_SelectPattern(1), {88, 88}), (Point<int64_t>{3 * 11 * 32, 5 * 88}));
    };
    // The page count matters because a job that failed early would never call ask, and its checks
    // would be skipped unnoticed.
    EXPECT_EQ(run(job.end(), {.atEndPage = ask}).pages.size(), 1u);
}

}  // namespace
}  // namespace vesk::test
