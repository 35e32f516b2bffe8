/*
 * Prints text from small jobs and checks which pixels it paints and where. Jobs are built around a
 * downloaded bitmap font, usually holding the single code A, and glyphPixels reads the painted
 * glyphs back as a set of coordinates. expectedPixels builds the same kind of set straight from
 * the bitmap's bits, so the two can be compared exactly. Later tests compare whole pages, pen
 * positions, faults or the text state instead. withFont selects its font but sets no cursor, so a
 * test must add a moveTo before its text unless it wants the fault.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "support/font_builder.h"
#include "support/run_job.h"
#include "text/text_state.h"

namespace vesk::test {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// A square page keeps its size and its centre through quarter turns, so one middle serves all four
// orientations.
constexpr int kSide = 800;

// Without any symmetry, and with stray bits in the padding of its rows.
BitmapChar noise(int left, int top, int width, int height) {
    BitmapChar character{left, top, width, height, block(width, height).rows};
    // Seeded by the size, so the same dimensions give the same bits in every run, and a failure
    // can be repeated.
    std::minstd_rand random(unsigned(width * height));
    // Fills whole bytes, padding included: a row of 13 pixels takes two bytes, whose last 3 bits
    // must never reach the page.
    for (uint8_t& byte : character.rows) byte = uint8_t(random() >> 8);
    return character;
}

// Where the character's pixels belong, worked out one at a time.
Pixels expectedPixels(const BitmapChar& character, int scale, int quadrant, PixelPoint pen) {
    Pixels pixels;
    for (int y = 0; y < character.height * scale; ++y) {
        for (int x = 0; x < character.width * scale; ++x) {
            // Top counts upwards from the pen, so a top of -1 puts the first row in the pen's own
            // row. Scaling comes before turning, hence both offsets are multiplied here.
            const int dx = x + character.left * scale, dy = y - character.top * scale - 1;
            // Indexed by quarter turns counterclockwise. With left 1, top 9 and scale 1, the first
            // pixel has dx 1 and dy -10, and lands at (1, -10), (-10, -1), (-2, 10) or (10, 1)
            // from the pen. The extra -1 stands in the half turn alone, so the four entries are
            // not plain rotations of one another.
            const PixelPoint turned[] = {{dx, dy}, {dy, -dx}, {-dx - 1, -dy}, {-dy, dx}};
            // Dividing by the scale repeats each bit: at scale 2, x of 6 and 7 both read column 3.
            if (character.at(x / scale, y / scale)) {
                pixels.insert({pen.x + turned[quadrant].x, pen.y + turned[quadrant].y});
            }
        }
    }
    return pixels;
}

Pixels glyphPixels(const PrintedPage& page) {
    Pixels pixels;
    for (int i = 0; i < int(page.tags.size()); ++i) {
        const int x = i % page.width, y = i / page.width;
        // Black alone is not enough: the tag must be 3 as well, which keeps other black marks out
        // of the set.
        if (page.tags[size_t(i)] == 3 && page.at(x, y) == 0) pixels.insert({x, y});
    }
    return pixels;
}

Job withFont(const BitmapChar& character, int dpi = 600, int orientation = 0, uint8_t fontOrientation = 0) {
    // The font holds nothing but A, so a test can use any other code as a character that draws
    // nothing and still takes its spacing.
    return Job::onPage(kSide, kSide, orientation)
        .raw(download("F", bitmapHeader(dpi, fontOrientation), {{'A', character.data()}}) + setFont("F"));
}

// Two characters, 100 units apart, from the middle of the page.
void expectTurnedPair(Job job, const BitmapChar& character, int scale, int glyphQuadrant, int lineQuadrant) {
    constexpr int middle = kSide / 2;
    // Where a line that runs right in quadrant 0 puts its second character after 0, 1, 2 or 3
    // quarter turns. It has its own quadrant because a turned font turns the glyph but not the
    // line.
    const PixelPoint second[] = {
        {middle + 100, middle}, {middle, middle - 100}, {middle - 100, middle}, {middle, middle + 100}};
    Pixels expected = expectedPixels(character, scale, glyphQuadrant, {middle, middle});
    expected.merge(expectedPixels(character, scale, glyphQuadrant, second[lineQuadrant]));
    // The job must already have its origin at the centre, or moveTo(0, 0) does not land on the pen
    // positions expected above.
    EXPECT_TRUE(glyphPixels(print(job.moveTo(0, 0).raw(show("AA", {100, 100})))) == expected);
}

// Changes the caller's job in place. Afterwards moveTo(100, 0) means pixel (500, 400), and a page
// rotation turns about (400, 400).
Job& centreOrigin(Job& job) { return job.op(Op::SetPageOrigin, Id::PageOrigin, uint16Xy(kSide / 2, kSide / 2)); }

TEST(Text, GlyphsAreScaledAndTurnWithThePage) {
    // Widths of 13 and 37 leave padding in their rows and 32 leaves none. The offsets lie on both
    // sides of the pen.
    for (const BitmapChar& character : {noise(-2, 20, 13, 5), noise(3, -4, 37, 34), noise(0, 8, 32, 8)}) {
        for (const int dpi : {300, 600}) {
            for (int orientation = 0; orientation < 4; ++orientation) {
                SCOPED_TRACE(testing::Message() << character.width << " wide, " << dpi << " dpi, " << orientation);
                Job job = withFont(character, dpi, orientation);
                // At 300 dpi each bit becomes 2 by 2 pixels, at 600 dpi a single one.
                expectTurnedPair(centreOrigin(job), character, 600 / dpi, orientation, orientation);
            }
        }
    }
}

TEST(Text, TurnsWithPageRotationWhetherOrNotThePageIsScaled) {
    const BitmapChar character = noise(1, 9, 13, 11);
    for (const bool scaled : {false, true}) {
        for (int quarters = 1; quarters < 4; ++quarters) {
            SCOPED_TRACE(testing::Message() << "scaled " << scaled << ", " << quarters << " quarters");
            Job job = withFont(character, 600, 1);
            // A scale of 1 changes no size, so both rounds expect the same pixels.
            if (scaled) job.op(Op::SetPageScale, Id::PageScale, ubyteXy(1, 1));
            centreOrigin(job).op(Op::SetPageRotation, Id::PageAngle, sint16(90 * quarters));
            // The page starts one quarter round from its orientation, so three more quarters bring
            // the text back upright: (3 + 1) % 4 is 0.
            expectTurnedPair(job, character, 1, (quarters + 1) % 4, (quarters + 1) % 4);
        }
    }
}

TEST(Text, GlyphsOfATurnedFontAreTurnedBack) {
    const BitmapChar character = noise(1, 9, 13, 11);
    Job job = withFont(character, 600, 0, 1);
    // One quarter back is quadrant 3 for the glyph, while the line still runs along the page in
    // quadrant 0.
    expectTurnedPair(centreOrigin(job), character, 1, 3, 0);
}

TEST(Text, TurnsWithATurnedFeed) {
    const BitmapChar character = noise(1, 9, 13, 11);
    RunOptions options;
    options.record.driverData.turnedFeed = 1;
    const JobResult result = run(withFont(character).moveTo(300, 350).raw(show("A")).end(), options);
    // The turned feed takes (x, y) to (800 - y, x), so the cursor at (300, 350) becomes the pen
    // (450, 300).
    EXPECT_TRUE(glyphPixels(result.pages.at(0)) == expectedPixels(character, 1, 3, {kSide - 350, 300}));
}

TEST(Text, OneCodeIsCachedOncePerDirection) {
    const BitmapChar character = noise(1, 9, 13, 11);
    Job job = withFont(character);
    centreOrigin(job).moveTo(100, 0).raw(show("A"));
    // The rotation takes (100, 0) to 100 above the centre, pixel (400, 300). A cached glyph found
    // by its code alone would appear there still upright.
    job.op(Op::SetPageRotation, Id::PageAngle, sint16(90)).moveTo(100, 0).raw(show("A"));
    Pixels expected = expectedPixels(character, 1, 0, {500, 400});
    expected.merge(expectedPixels(character, 1, 1, {400, 300}));
    EXPECT_TRUE(glyphPixels(print(job)) == expected);
}

TEST(Text, PenFollowsTheSpacingAndEndsOnAWholePixel) {
    const Job start = withFont(block(1, 1));
    // The middle code is not in the font. Cut to a byte it would be an A and paint at (250, 50).
    // The spacings 200 and 300 must be read as unsigned: the last A lies at 50 + 200 + 1 and 50 +
    // 300.
    const Attrs unsignedSpacing = {{Id::TextData, uint16Array({'A', 'A' + 256, 'A'})},
                                   {Id::XSpacingData, ubyteArray({200, 1, 0})},
                                   {Id::YSpacingData, uint16Array({0, 300, 0})}};
    EXPECT_EQ(glyphPixels(print(Job(start).moveTo(50, 50).op(Op::Text, unsignedSpacing))),
              (Pixels{{50, 50}, {251, 350}}));
    // The last spacing of a string counts too: the second A at (30, 53) moves the pen on by (5,
    // -9), where the next string starts.
    EXPECT_EQ(glyphPixels(print(Job(start).moveTo(50, 50).raw(show("AA", {-20, 5}, {3, -9}) + show("A")))),
              (Pixels{{50, 50}, {30, 53}, {35, 44}}));

    // Within a string the fractions add up; between strings they are dropped.
    Job scaled = Job(start).op(Op::SetPageScale, Id::PageScale, real32Xy(2.5f, 2)).moveTo(20, 20);
    // The cursor starts at pixel (50, 40) and each unit across is 2.5 pixels, giving 50, 52.5 and
    // 55. The string ends at 57.5, which becomes 57, so the next string paints at 57 and 59. A
    // kept fraction would put its second A at 60.
    EXPECT_EQ(glyphPixels(print(scaled.raw(show("AAA", {1, 1, 1}, {0, 0, 1}) + show("AA", {1, 0})))),
              (Pixels{{50, 40}, {52, 40}, {55, 40}, {57, 42}, {59, 42}}));
}

TEST(Text, WhatDrawsNothingStillMovesThePen) {
    const Job start = withFont(block(1, 1)).moveTo(50, 50);
    // The two spacings add up to 7, so whatever a case fails to draw, the closing A must lie at x
    // 57.
    const Bytes step = show("AA", {3, 4});
    const Job cases[] = {
        Job().raw(setFont("Arial           ") + step),
        Job().raw(setFont("Line Printer  8U") + step),
        Job().raw(download("G", bitmapHeader(1200), {{'A', block(8, 8).data()}}) + setFont("G") + step),
        Job().raw(download("G", bitmapHeader(600), {{'A', block(0, 3).data()}}) + setFont("G") + step),
        Job().raw(download("G", trueTypeHeader()) + setFont("G") + show("AA", {3, 4}, {}, Op::TextPath)),
        Job().noBrush().rop(0xAA).raw(step).brush(0, 0, 0).rop(252),
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        Job job = Job(start).raw(cases[i].bytes + setFont("F"));
        // The box covers all paint on the page, so a stray mark from the case itself fails as
        // surely as a misplaced A.
        EXPECT_EQ(print(job.raw(show("A"))).paintedBox(), (PixelBox{57, 50, 57, 50})) << "case " << i;
    }
}

TEST(Text, ADownloadedFontDrawsItsSpace) {
    const Job job = Job::onPage().raw(download("F", bitmapHeader(600), {{' ', block(2, 1).data()}}) + setFont("F"));
    EXPECT_EQ(print(Job(job).moveTo(50, 50).raw(show(" "))).paintedCount(), 2);
}

TEST(Text, GlyphsCrossBandEdgesUnderEveryKindOfClip) {
    // With top -1 and the pen at (100, 150), the glyph fills columns 100 to 199 and rows 150 to
    // 549.
    const BitmapChar character = noise(0, -1, 100, 400);
    const auto clipped = [&](Job clip) {
        return glyphPixels(print(withFont(character).raw(clip.bytes).moveTo(100, 150).raw(show("A"))));
    };
    const Pixels whole = expectedPixels(character, 1, 0, {100, 150});
    EXPECT_TRUE(clipped({}) == whole);
    // A clip of no width hides the whole glyph.
    EXPECT_TRUE(clipped(Job().clipRectangle(120, 200, 120, 500)).empty());

    // The pixels along a clip's own edges are the business of the clip tests.
    const std::vector<int> corner = {120, 200, 180, 200, 180, 500, 150, 500, 150, 300, 120, 300};
    const auto inBox = [](int x, int y) { return x >= 120 && x < 180 && y >= 200 && y < 500; };
    const auto inCorner = [&](int x, int y) { return inBox(x, y) && (x >= 150 || y < 300); };
    const std::pair<Job, std::function<bool(int, int)>> cases[] = {
        {Job().clipRectangle(120, 200, 180, 500), inBox},
        {Job().clipRectangle(120, 200, 180, 500, true), std::not_fn(inBox)},
        {Job().polygon(corner).clipToPath(), inCorner},
        {Job().polygon(corner).clipToPath(true), std::not_fn(inCorner)},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& [clip, visible] = cases[i];
        const Pixels printed = clipped(clip);
        const auto wrong = std::ranges::count_if(whole, [&](const auto& pixel) {
            const auto [x, y] = pixel;
            int around = 0;
            for (const int dx : {-1, 1}) around += visible(x + dx, y - 1) + visible(x + dx, y + 1);
            // Judged by the four diagonal neighbours: a printed pixel is wrong when none of them
            // is visible, a lacking one when all are. Beside an edge either passes: under the
            // rectangle, (120, 250) has two visible neighbours, while (121, 250) has four and must
            // print.
            return printed.contains(pixel) ? around == 0 : around == 4;
        });
        EXPECT_EQ(wrong, 0) << "case " << i;
        // The count above looks only at the glyph's own pixels; this catches paint outside them.
        EXPECT_TRUE(std::ranges::includes(whole, printed)) << "case " << i;
    }
}

// Under a raster operation that reads the destination, a row that two pieces of a glyph both painted shows.
TEST(Text, ClipThatHidesNothingLeavesTheGlyphAsItIs) {
    const auto printed = [](Job clip) {
        // The rectangle goes down before the clip, so the clip can only affect the glyph, which
        // lies wholly within it.
        Job job = withFont(noise(0, -1, 100, 400)).brush(40, 200, 90).rectangle(50, 50, 300, 700);
        return print(job.raw(clip.bytes).brush(200, 30, 160).rop(0x5A).moveTo(100, 150).raw(show("A")));
    };
    // Red is the low byte: 40 ^ 200 is E0, 200 ^ 30 is D6 and 90 ^ 160 is FA. A pixel painted
    // twice would fall back to the rectangle's colour.
    constexpr Rgb exclusiveOred = 0xFAD6E0;
    const PrintedPage whole = printed({});
    // Without this, pages that all lack the glyph would compare equal.
    ASSERT_GT(whole.count(exclusiveOred), 1000);
    const Job clips[] = {
        Job().moveTo(0, 0).lineTo(kSide, 0).lineTo(kSide, kSide).lineTo(0, kSide).clipToPath(),  // left open
        Job().polygon({20, 20, 700, 20, 700, 780, 20, 780}).clipToPath(),
        Job().clipRectangle(500, 100, 700, 600, true),
        Job().clipRectangle(60, 600, 700, 700, true),
        Job().clipRectangle(500, 300, 700, 400, true),  // the strips beside it meet inside it
    };
    for (size_t i = 0; i < std::size(clips); ++i) EXPECT_EQ(printed(clips[i]), whole) << "case " << i;
}

// A clip keeps of a glyph the pixels that it keeps of a fill, and where the pieces of a glyph meet, each paints its own
// pixels: inverting the page, the glyph paints just once what a fill under the clip paints.
TEST(Text, ClipCutsAGlyphAsItCutsAFill) {
    const auto glyphUnder = [](const Job& clip, int top) {
        Job job = withFont(block(12, 16));
        return print(job.raw(clip.bytes).rop(0x55).moveTo(50, top).raw(show("A")));
    };
    const Job clips[] = {
        Job().clipRectangle(40, 200, 120, 300, true),   // across its top or bottom
        Job().clipRectangle(55, 100, 300, 300, true),   // across its left side, and meeting inside it
        Job().clipRectangle(500, 203, 700, 208, true),  // the strips beside it meet inside it
        Job().polygon({0, 0, 400, 0, 400, 200, 30, 200, 0, 100}).clipToPath(),
        Job().polygon({0, 200, 400, 200, 400, 500, 30, 500, 0, 400}).clipToPath(),
        Job().polygon({0, 0, 55, 0, 55, 500, 30, 600, 0, 500}).clipToPath(),
        Job().polygon({55, 0, 400, 0, 400, 500, 80, 600, 55, 500}).clipToPath(),
        Job().polygon({0, 0, 58, 0, 58, 205, 400, 205, 400, 600, 0, 600}).clipToPath(),  // turning inside it
    };
    // Moving the glyph makes the same clip edges, near rows 200 to 208, cross it at different
    // heights.
    for (const int top : {190, 195, 200}) {
        const PrintedPage whole = glyphUnder({}, top);
        for (size_t i = 0; i < std::size(clips); ++i) {
            Job flood = withFont(block(12, 16));
            // The fill reaches beyond the page on all sides, so a pixel without a tag is one that
            // the clip hides.
            const PrintedPage visible = print(flood.raw(clips[i].bytes).rectangle(-10, -10, kSide + 10, kSide + 10));
            PrintedPage expected = whole;
            for (int y = 0; y < kSide; ++y) {
                for (int x = 0; x < kSide; ++x) {
                    if (visible.tagAt(x, y) != 0) continue;
                    // A hidden pixel must look as if never painted, so it loses both its colour
                    // and its tag.
                    storeRgb(&expected.rgb[3 * size_t(y * kSide + x)], kWhite);
                    expected.tags[size_t(y * kSide + x)] = 0;
                }
            }
            EXPECT_EQ(glyphUnder(clips[i], top), expected) << "clip " << i << " top " << top;
        }
    }
}

TEST(Text, SourceTransparencyDoesNotHideGlyphs) {
    Job job = withFont(block(4, 4)).brush(255, 0, 0).op(Op::SetSourceTxMode, Id::TxMode, ubyte(1));
    EXPECT_EQ(print(job.moveTo(50, 50).raw(show("A"))).count(0x0000FF), 16);
}

TEST(Text, NothingWrapsAroundOntoThePage) {
    const auto painted = [](Job job) { return print(job).paintedCount(); };
    const auto ofChar = [&](const BitmapChar& character) {
        return painted(withFont(character, 300).moveTo(50, 50).raw(show("A")));
    };
    // At 300 dpi sizes and offsets double: 32772 becomes 65544, which in 16 bits would wrap to a
    // visible 8. Likewise a left of 32767 would wrap to -2, and a top of -32768 to 0.
    EXPECT_EQ(ofChar(block(32772, 1)), 0);
    EXPECT_EQ(ofChar(block(1, 32772)), 0);
    EXPECT_EQ(ofChar({32767, 0, 8, 1, {0xFF}}), 0);
    EXPECT_EQ(ofChar({0, -32768, 8, 1, {0xFF}}), 0);
    // Turned back by a quarter, the left offset would become a top offset of 32768.
    EXPECT_EQ(painted(withFont({-32768, 0, 8, 1, {0xFF}}, 600, 0, 1).moveTo(100, -32668).raw(show("A"))), 0);

    const Job start = withFont(block(2, 2)).moveTo(50, 50);
    // The two unknown codes move the pen by -65536 in all, which 16 bits would take for no move,
    // leaving the A in sight.
    EXPECT_EQ(painted(Job(start).raw(show("??A", {-32768, -32768, 0}))), 0);
    EXPECT_EQ(painted(Job(start).raw(show("??A", {}, {-32768, -32768, 0}))), 0);
    const Attrs farString = {{Id::TextData, ubyteArray(Bytes(40000, 'A'))},
                             {Id::YSpacingData, uint16Array(std::vector(40000, 65535))}};
    // Only the first A shows, with its 4 pixels. The pen must stop short of wrapping in 32 bits
    // too: 65537 steps of 65535 make 2^32 - 1, which would bring a character of the second string
    // back to row 49.
    EXPECT_EQ(painted(Job(start).op(Op::Text, farString).op(Op::Text, farString)), 4);
}

TEST(Text, RefusesWhatItCannotSet) {
    const Bytes cursor = Job().moveTo(9, 9).bytes;
    const Bytes textPath = show("A", {}, {}, Op::TextPath);
    const Bytes arial = setFont("Arial           ");
    const auto angle = [](int degrees) { return Job().op(Op::SetCharAngle, Id::CharAngle, sint16(degrees)).bytes; };
    const Fault badFont{Error::IllegalFontData, Subsystem::text};
    // The cases also fix the order of the checks. No cursor is set unless a case adds one, yet a
    // wrong array size is reported even with the font removed, and an unusable font before the
    // undefined cursor. An empty fault means that the job must pass.
    const std::pair<Bytes, Fault> cases[] = {
        {Job().op(Op::Text).bytes, {Error::MissingAttribute}},
        {Job().op(Op::Text, Id::TextData, sint16Array({1})).bytes, {Error::IllegalAttributeDataType}},
        {removeFont("F") + show("AAA", {}, {1, 2}), {Error::IllegalArraySize, Subsystem::text}},
        {angle(90) + show("A"), badFont},
        {Job().op(Op::SetCharScale, Id::CharScale, ubyteXy(1, 2)).raw(show("A")).bytes, badFont},
        {angle(90) + angle(0) + cursor + show("A") + show(""), {}},
        {angle(90) + arial + cursor + show("A"), {}},
        {show("A"), {Error::CurrentCursorUndefined, Subsystem::image}},
        {arial + textPath, {Error::CurrentCursorUndefined, Subsystem::ge}},
        {textPath, badFont},
        {setFont("Helvetica       ") + textPath, badFont},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(faultOf(withFont(block(1, 1)).raw(cases[i].first).end()), cases[i].second) << "case " << i;
    }
}

TEST(Text, GlyphMatrixOfAScalableFontJoinsSizeAttributesAndPage) {
    Job job = Job::onPage(640, 800, 1).raw(setFont("Arial           ", kRoman8, 25.2f));
    job.op(Op::SetCharScale, Id::CharScale, ubyteXy(2, 3)).op(Op::SetCharAngle, Id::CharAngle, sint16(90));
    GlyphMatrix matrix;
    // The matrix is copied during the run, at the end of the page, because it lives in the shared
    // text state and not in the result.
    run(job.moveTo(9, 9).raw(show("A")).end(), {.atEndPage = [&] { matrix = textState.glyphMatrix; }});
    // The size comes down to 25, which is 200 units; the angle and the landscape page make half a turn.
    EXPECT_EQ(matrix, (GlyphMatrix{-400, 0, 0, -600}));
}

TEST(Text, DocumentsLookAsTheirProducerDrawsThem) {
    // Page one is upright. Page two is turned a quarter in red, then drawn again in blue through a
    // circle; the later translate moves the text but not the clip.
    const std::string lines = R"(
        /lines { /Times-Roman 11 selectfont 0 1 5 { 14 mul 0 exch moveto (Sphinx of black quartz) show } for
                 /Helvetica-Bold 14 selectfont 0 100 moveto (Jackdaws 0123) show } def
        100 300 translate lines showpage
        400 200 translate 90 rotate 1 0 0 setrgbcolor lines
        100 50 40 0 360 arc clip 60 0 translate 0 0 1 setrgbcolor lines showpage)";
    // The two renderers need not agree on every pixel, so a small difference is allowed.
    EXPECT_LE(unlikenessToGhostscript(lines), 0.005);
}

}  // namespace
}  // namespace vesk::test
