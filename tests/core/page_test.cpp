/*
 * Follows a page from the attributes of BeginPage to the strips sent to the host: first the faults
 * and the announced size, then the geometry and margins, then the bands and their stored items.
 * Most tests build a job, run it and compare the recorded result. The geometry tests instead read
 * the shared `page` and Page_Head from the atEndPage callback, while they still describe the page
 * being ended. Two limits recur in the expected numbers: at most 120 bands a page and at most
 * 1310720 pixels a band.
 */
#include "base/page.h"

#include "core/jobs.h"
#include "core/page/band_items.h"
#include "core/page/media.h"
#include "core/page/page_head.h"

namespace vesk::test {
namespace {

using Warnings = std::vector<Error>;
using Strips = std::vector<Strip>;

// The size may be a ubyte code or a name as text; both select a row of the media table.
Attrs tabled(const Value& size, int orientation = 0) {
    return {{Id::Orientation, ubyte(orientation)}, {Id::MediaSize, size}};
}

// Units 0 are inches, 1 millimetres and 2 tenths of a millimetre: 100 in units 1 is 100 / 25.4 x
// 600 = 2362 pixels, and so is 1000 in units 2.
Attrs custom(const Value& size, int units = 0, int orientation = 0) {
    return {
        {Id::Orientation, ubyte(orientation)}, {Id::CustomMediaSize, size}, {Id::CustomMediaSizeUnits, ubyte(units)}};
}

// Appends to its own copy and does not replace an attribute that has the same id, which is how the
// tests build forbidden combinations.
Attrs with(Attrs attributes, Id id, int value) {
    attributes.push_back({id, ubyte(value)});
    return attributes;
}

Job beginning(const Attrs& attributes) { return inSession().op(Op::BeginPage, attributes); }

RunOptions feed(bool turned, PageMargins margins = {}) {
    return {.record = {.dmCopies = 1, .pageMargins = margins, .driverData = {.turnedFeed = turned}},
            .keepsPixels = false};
}

std::vector<PageGeometry> geometryOf(const Job& job, RunOptions options) {
    std::vector<PageGeometry> pages;
    // `page` is shared and describes the current page, so it is copied at each EndPage before the
    // next BeginPage changes it.
    options.atEndPage = [&] { pages.push_back(page); };
    run(job, options);
    return pages;
}

TEST(BeginPage, Faults) {
    using enum Error;
    const Attrs letter = tabled(ubyte(0));
    const Fault badValue = {IllegalAttributeValue, Subsystem::page};
    // Nearly every case spoils one thing in an otherwise valid sequence, so the fault can be put
    // down to that one thing. Cases without a subsystem expect the default one of Fault.
    expectFaults({
        {"outside a session", Job().beginPage(), {IllegalOperatorSequence}},
        {"inside a page", Job::onPage().beginPage(), {IllegalOperatorSequence}},
        {"both kinds of size", beginning(with(letter, Id::CustomMediaSizeUnits, 0)), {IllegalAttributeCombination}},
        {"simplex and duplex",
         beginning(with(with(letter, Id::SimplexPageMode, 0), Id::DuplexPageMode, 0)),
         {IllegalAttributeCombination}},
        {"a side without duplex", beginning(with(letter, Id::DuplexPageSide, 0)), {IllegalAttributeCombination}},
        {"no orientation", beginning({{Id::MediaSize, ubyte(0)}}), {MissingAttribute}},
        {"no units",
         beginning({{Id::Orientation, ubyte(0)}, {Id::CustomMediaSize, uint16Xy(1, 1)}}),
         {MissingAttribute}},
        {"simplex mode 1", beginning(with(letter, Id::SimplexPageMode, 1)), badValue},
        {"duplex mode 2", beginning(with(letter, Id::DuplexPageMode, 2)), badValue},
        {"units 3", beginning(custom(uint16Xy(1, 1), 3)), badValue},
        {"no height", beginning(custom(uint16Xy(1, 0))), badValue},
        {"a width that is no number", beginning(custom(real32Xy(NAN, 1))), badValue},
        {"an end without a page", inSession().endPage(), {IllegalOperatorSequence}},
        {"copies as a byte", Job::onPage().op(Op::EndPage, Id::PageCopies, ubyte(1)), {IllegalAttributeDataType}},
    });
    // Without a session nothing was started with the host, so ending the job is the one call made.
    EXPECT_EQ(run(Job().beginPage()).calls, Calls{"ZEndJob"});
}

TEST(BeginPage, AnnouncesTheSizeOfItsMedium) {
    const Warnings badSize = {Error::IllegalMediaSize};
    // Widths are rounded up to a multiple of 32, heights are not: 8.5 inches are 5100 pixels,
    // announced as 5120. Widths stop at 7040 without a warning. Heights stop at 120 bands with
    // IllegalMediaSize: 60 inches are 36000 lines, cut to 120 x 256 = 30720. An unknown name or
    // code falls back to 5120 x 6600 with the same warning.
    const struct {
        Attrs attributes;
        bool turnedFeed;
        int width, height, paperSizeId;
        Warnings warnings;
    } cases[] = {
        {tabled(ubyte(2)), true, 5120, 8400, 0},
        {tabled(text("a4"), 1), false, 4960, 7016, 1},
        {tabled(text("Tabloid")), false, 5120, 6600, 0, badSize},
        {tabled(ubyte(11)), false, 5120, 6600, 0, badSize},
        {tabled(text("DL")), true, 5216, 2598, 12},
        {with(tabled(ubyte(6), 4), Id::MediaSource, 10),
         false,
         3520,
         4960,
         0,
         {Error::IllegalMediaSource, Error::IllegalOrientation}},
        {custom(real32Xy(8.5, 11)), false, 5120, 6600, 0},
        {custom(uint16Xy(100, 150), 1), false, 2368, 3543, 0},
        {custom(uint16Xy(1000, 1500), 2), true, 3552, 2362, 0},
        {custom(uint16Xy(8, 60)), false, 4800, 30720, 0, badSize},
        {custom(uint16Xy(20, 17)), false, 7040, 10200, 0},
        {custom(uint16Xy(20, 50)), false, 7040, 120 * (1310720 / 7040), 0, badSize},
        // A turned feed turns the sheet before it is cut, to as wide as unturned.
        {custom(uint16Xy(11, 40)), true, 7040, 6600, 0},
        {custom(uint16Xy(20, 50)), true, 7040, 12000, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        const JobResult result = run(beginning(each.attributes), feed(each.turnedFeed));
        EXPECT_EQ(result.pageStarts.at(0), (PageStart{each.width, each.height, each.paperSizeId, 1, 0, 0, 1}));
        EXPECT_EQ(result.warnings, each.warnings);
    }
}

TEST(PageGeometry, FitsTheBandBuffersWhateverTheSizeTurnAndMargins) {
    // The values sit around the limits. A row of 5120 pixels is the widest that leaves room for
    // 256 lines, since 5120 x 256 = 1310720; 8.54 inches are 5124 pixels, which need a row of 5152
    // and leave 254 lines. 51.2 inches are 30720 lines, just 120 bands of 256. The first and last
    // values are far outside any real sheet.
    const float inches[] = {1e-30f, 0.2f, 8.54f, 11.69f, 51.2f, 65535};
    Job job = inSession();
    for (const float width : inches) {
        for (const float height : inches) job.op(Op::BeginPage, custom(real32Xy(width, height))).endPage();
    }
    for (const bool turned : {false, true}) {
        for (const int16_t margin : {INT16_MIN, -96, 0, INT16_MAX}) {
            const std::vector<PageGeometry> pages = geometryOf(job, feed(turned, {margin, margin, margin, margin}));
            EXPECT_EQ(pages.size(), 36u);
            for (const PageGeometry& each : pages) {
                // The bands must cover the page without exceeding their number or the buffer, and
                // the clip box must stay inside the page and keep at least one pixel even when the
                // margins are larger than the sheet.
                EXPECT_TRUE(each.bandCount <= 120 && each.bandCount * each.linesPerBand >= each.height &&
                            each.wordsPerRow * 32 >= each.width &&
                            each.linesPerBand * each.wordsPerRow * 32 <= 1310720 && !isEmpty(each.pageClipBox) &&
                            contains({0, 0, each.width - 1, each.height - 1}, each.pageClipBox))
                    << each.width << " x " << each.height << ", margin " << margin;
            }
        }
    }
}

TEST(PageGeometry, DescribesEachMediumToTheBandOutput) {
    struct Described {
        uint32_t paperIndex, mediaType;
        int pageLines, linesPerBand, bandCount, bytesPerLine;
        int phaseX, phaseY, htPhaseY;
        bool operator==(const Described&) const = default;
    };
    // The band count is the page's lines over the lines per band, rounded up: 6600 / 256 gives 26
    // and 2325 / 128 gives 19. The bytes per line come from the padded row: 5120 / 8 = 640. A
    // sheet laid on its side gets bands of 128 lines; a turned feed alone does not cause that, as
    // the second case shows.
    const struct {
        Attrs attributes;
        bool turnedFeed;
        Described described;
    } cases[] = {
        {tabled(ubyte(0)), false, {0, 7, 6600, 256, 26, 640, 0, 0, 0}},
        {with(tabled(ubyte(3), 3), Id::MediaSource, 2), true, {3, 9, 6300, 256, 25, 544, 0, 0, 0}},
        {with(tabled(ubyte(4)), Id::MediaSource, 4), false, {4, 1, 7016, 256, 28, 620, 0, 0, 0}},
        // Monarch on its side is 4500 x 2325: (4500 + 7) mod 16 = 11, and 16 - ((7 - 11) mod 16) = 4.
        {with(tabled(ubyte(10)), Id::MediaSource, 5), true, {21, 3, 2325, 128, 19, 564, 4, 0, 0}},
        // DL on its side is 5196 x 2598: (2598 + 7) mod 16 = 13, and 16 - ((-13 - 8) mod 16) = 5.
        {with(tabled(ubyte(7), 2), Id::MediaSource, 6), true, {18, 10, 2598, 128, 21, 652, 1, 5, 15}},
        {with(custom(real32Xy(8.5, 11), 0, 1), Id::MediaSource, 3), false, {22, 0, 6600, 256, 26, 640, 0, 0, 0}},
        // 7014 pixels take 220 words a row, and 1310720 / 7040 = 186 lines fit the band buffers.
        {custom(uint16Xy(20, 17)), false, {22, 7, 10200, 186, 55, 880, 0, 0, 0}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        // Starts from zeros for each case, so a callback that never ran cannot pass on the values
        // of the case before.
        Described described{};
        RunOptions options = feed(each.turnedFeed);
        options.atEndPage = [&] {
            const PageInfo& info = *Page_Head->pPageInfo;
            EXPECT_EQ(info.resolutionCode, 2u);
            described = {info.paperIndex,    info.mediaType,       info.pageLines,
                         info.linesPerBand,  Page_Head->bandCount, info.bytesPerLine,
                         page.rotatedPhaseX, page.rotatedPhaseY,   page.htPhaseY};
        };
        run(beginning(each.attributes).endPage(), options);
        EXPECT_EQ(described, each.described);
    }
}

TEST(MediaTable, GivesLinesAndLineBitsAtEachResolution) {
    // (height or width x dots per inch + 300) / 600, the bits of a line doubled for the depth code 2.
    EXPECT_EQ(page_MediaLines(0, kResolution600), 6600);
    // Index 4 has 7016 lines at 600 dots per inch: (7016 x 1200 + 300) / 600 = 14032.5, and the
    // integer division drops the half.
    EXPECT_EQ(page_MediaLines(4, kResolution1200), 14032);
    EXPECT_EQ(page_MediaLines(21, kResolution600), 2325);
    EXPECT_EQ(page_MediaLines(22, kResolution600), 6600);
    // Index 22, used for custom sizes, still answers with 6600 lines; the index after it yields 0.
    EXPECT_EQ(page_MediaLines(23, kResolution600), 0);
    // 5100 pixels doubled. Unlike the announced width, this is not padded to a multiple of 32.
    EXPECT_EQ(page_MediaLineBits(0, kResolution600), 10200);
    EXPECT_EQ(page_MediaLineBits(5, kResolution300), 2 * 2157);
    EXPECT_EQ(page_MediaLineBits(19, kResolution600), 2 * 5409);
}

TEST(PageGeometry, EveryTurnedPageTurnsTheJobsOwnMargins) {
    Job job = inSession();
    // Two sheets that are turned and then one that is not. If turning a page changed the job's
    // stored margins, the second box would differ from the first and the third would be cut by the
    // wrong ones.
    for (const int code : {10, 10, 9}) job.op(Op::BeginPage, tabled(ubyte(code))).endPage();
    const std::vector<PageGeometry> pages = geometryOf(job, feed(true, {10, 20, 300, 400}));
    // The top margin and the border become the right margin, and the right margin the bottom one.
    EXPECT_EQ(pages.at(0).pageClipBox, (PixelBox{0, 0, 4500 - 115 - 95, 2325 - 300 - 95}));
    EXPECT_EQ(pages.at(0).linesPerBand, 128);
    EXPECT_EQ(pages.at(1).pageClipBox, pages[0].pageClipBox);
    // Unturned, the right margin of 300 cuts the width and the bottom margin of 400 the height,
    // each with a border of 95, which leaves 2080 x 5205.
    EXPECT_EQ(pages.at(2).pageClipBox, (PixelBox{0, 0, 2475 - 300 - 95, 5700 - 400 - 95}));
}

TEST(PageGeometry, TheRecordChoosesMirroredMarginsAndPlainOrientations) {
    RunOptions options = feed(false, {10, 20, 30, 40});
    options.record.reverseMode = 2;
    options.record.driverData.duplexMode = 4;
    options.record.driverData.pageTotal = 2;
    const std::vector<PageGeometry> pages =
        geometryOf(Job::onPage(640, 800, 2).endPage().beginPage(640, 800, 3).end(), options);
    // The mirrored page is cut by the left and top margins, 10 and 20, and by a border of 190,
    // leaving 440 x 590. The next page is cut by the right and bottom margins, 30 and 40, and by a
    // border of 95, leaving 515 x 665.
    EXPECT_EQ(pages.at(0).pageClipBox, (PixelBox{0, 0, 640 - 10 - 190, 800 - 20 - 190}));
    EXPECT_EQ(pages.at(1).pageClipBox, (PixelBox{0, 0, 640 - 30 - 95, 800 - 40 - 95}));
    // Orientations 2 and 3 come out as 0 and 1.
    EXPECT_EQ(pages[0].pageOrientation, 0);
    EXPECT_EQ(pages[1].pageOrientation, 1);
}

TEST(BandOutput, NeverSendsTheLast190Lines) {
    const auto stripsOfBar = [](int height) {
        return run(Job::onPage(128, height).noPen().rectangle(0, 0, 9, height).end()).strips;
    };
    // 712 - 190 = 522 lines remain: two full bands and 10 lines of the third. At 446 lines below,
    // 256 remain, so the second band sends nothing although the bar reaches into it.
    EXPECT_EQ(stripsOfBar(512 + 200), (Strips{{0, 256}, {256, 256}, {512, 10}}));
    EXPECT_EQ(stripsOfBar(512 + 100), (Strips{{0, 256}, {256, 166}}));
    EXPECT_EQ(stripsOfBar(256 + 190), (Strips{{0, 256}}));
    EXPECT_EQ(stripsOfBar(190), Strips{});
    // 30720 - 190 = 30530, and the last band starts at 119 x 256 = 30464, which leaves 66 lines.
    EXPECT_EQ(stripsOfBar(120 * 256).back(), (Strip{119 * 256, 66}));
}

TEST(BandOutput, AWidePageDrawsAcrossItsShorterBands) {
    // 7000 pixels take 7008 a row, so that 1310720 / 7008 = 187 lines fit the band buffers.
    const auto triangleOn = [](Job page, int dx, int dy) {
        return run(page.noPen()
                       .polygon({3000 + dx, 100 + dy, 3099 + dx, 300 + dy, 2900 + dx, 300 + dy})
                       .op(Op::PaintPath)
                       .end());
    };
    const JobResult wide = triangleOn(Job::onPage(7000, 1000), 0, 0);
    const JobResult narrow = triangleOn(Job::onPage(1000, 800), -2500, -100);
    ASSERT_EQ(wide.strips.size(), 2u);
    EXPECT_EQ(wide.strips[1], (Strip{187, 187}));
    const PrintedPage &across = wide.pages.at(0), &inside = narrow.pages.at(0);
    int differing = 0;
    for (int y = 0; y < 260; ++y) {
        for (int x = 390; x < 610; ++x) {
            differing += across.at(x + 2500, y + 100) != inside.at(x, y) ||
                         across.tagAt(x + 2500, y + 100) != inside.tagAt(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
    // The triangle covers about 199 x 200 / 2 = 19900 pixels. Without this check two blank pages
    // would also show no difference.
    EXPECT_GT(inside.paintedCount(), 100 * 150);
}

TEST(BandOutput, SkipsEmptyBandsAndLeadingWhiteLines) {
    Job job =
        Job::onPage(640, 1400).noPen().rectangle(500, 100, 510, 110).brush(255, 255, 255).rectangle(0, 600, 9, 610);
    const JobResult result = run(job.brush(255, 255, 254).rectangle(0, 800, 9, 810).end());
    // The second band holds nothing and is skipped. The white rectangle at 600 makes the third
    // band count as used, but all its lines are white, so just its last line, 767, goes out. The
    // almost white one at 800 counts as paint, so that strip runs from 800 to 1024.
    EXPECT_EQ(result.strips, (Strips{{100, 156}, {767, 1}, {800, 224}}));
    EXPECT_EQ(result.pages.at(0).tagAt(505, 100), 194);
    // Blue is the high byte of a pixel: the brush (255, 255, 254) reads back as 0xFEFFFF. White
    // pixels do not count as painted.
    EXPECT_EQ(result.pages.at(0).paintedCount(), result.pages[0].count(0) + result.pages[0].count(0xFEFFFF));
}

TEST(BandOutput, EveryBandStartsWhiteWhateverTheLibraryDidWithTheLastStrip) {
    // Each strip leaves black pixels and stray tags behind in rows that the next band and the next page paint little
    // of.
    Job job = Job::onPage(640, 1400).noPen().rectangle(500, 100, 510, 110).rectangle(0, 300, 10, 310).endPage();
    const JobResult result =
        run(job.beginPage(640, 1400).noPen().rectangle(20, 200, 30, 210).end(), {.overwritesStrips = true});
    EXPECT_EQ(result.strips, (Strips{{100, 156}, {300, 212}, {200, 56}}));
    ASSERT_EQ(result.pages.size(), 2u);
    const PrintedPage &first = result.pages[0], &second = result.pages[1];
    EXPECT_EQ(first.paintedBox(), (PixelBox{0, 100, 509, 309}));
    EXPECT_EQ(second.paintedBox(), (PixelBox{20, 200, 29, 209}));
    EXPECT_EQ(first.paintedCount(), 200);
    EXPECT_EQ(second.paintedCount(), 100);
    EXPECT_EQ(first.count(0) + second.count(0), 300);
}

TEST(BandOutput, ADiscardedPageLeavesNothingOnTheNext) {
    Job job =
        Job::onPage().brush(9, 9, 9).rectangle(0, 0, 50, 50).op(Op::PushGS).op(Op::EndPage, Id::PageCopies, uint16(0));
    // Zero copies discard the first page. Neither its drawing nor its brush nor the graphics state
    // left pushed may show on the next one.
    EXPECT_EQ(print(job.beginPage().rectangle(60, 60, 70, 70)), print(Job::onPage().rectangle(60, 60, 70, 70)));
    run(blankPages(22));
    // The stamp is one ahead of the 22 released pages, and neither counter includes the pages of
    // the two runs above.
    EXPECT_EQ(pageCounters.pageStamp, 23u);
    EXPECT_EQ(pageCounters.pagesReleased, 22u);
}

TEST(BandItems, ContinueFromBlockToBlock) {
    // Static because the handler in `kinds` captures nothing and could not name a local otherwise.
    static std::vector<uint16_t> walked;
    std::vector<uint16_t> operands;
    const auto putAndWalk = [&] {
        // 37 words at a time meet the ends of the blocks at every offset.
        for (int item = 0; item < 255; ++item) {
            std::vector<uint16_t> words = {0x0100};
            while (words.size() < 37) words.push_back(operands.emplace_back(uint16_t(operands.size())));
            ASSERT_TRUE(band_PutItem(5, words));
        }
        const BandItemKind kinds[] = {
            {}, {36, [](std::span<const uint16_t> item) { walked.insert(walked.end(), item.begin(), item.end()); }}};
        band_WalkItems(Page_Head->pBandStore->itemLists[5].first, kinds);
    };
    // The items are put and walked inside the callback because the band store is reached through
    // Page_Head, which describes the page being ended.
    run(blankPages(1), {.atEndPage = putAndWalk});
    EXPECT_EQ(walked.size(), 255u * 36);
    EXPECT_EQ(walked, operands);
}

}  // namespace
}  // namespace vesk::test
