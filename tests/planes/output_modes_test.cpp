/*
 * Renders pages through the output modes and compares the stored planes with an independent
 * halftoning of the printed colour page. inPlanes takes the job by value, so a test can render it,
 * extend it and render it again. The expected planes use the matrices current at the page's end,
 * so a page with several matrices is compared with another render instead. The later tests put
 * items into a band by hand or end a page, and look at the lists and buffers that result.
 */
#include "base/bytes.h"
#include "core/page/page_record.h"
#include "planes/halftoner.h"
#include "planes/plane_page.h"
#include "raster/image/image_cache.h"
#include "raster/seed_rows.h"
#include "support/font_builder.h"
#include "support/image_job.h"
#include "support/pattern_builder.h"
#include "vector/list/display_list.h"

namespace vesk::test {
namespace {

// Each of these crosses the edge between the first two bands.

Job& addFillAndText(Job& job) {
    const BitmapChar ring = {0, -1, 40, 36, Bytes(5 * 36, 0xDB)};
    job.noPen().brush(250, 150, 20).rectangle(10, 150, 130, 380);
    job.raw(download("F", bitmapHeader(600), {{'A', ring.data()}})).raw(setFont("F"));
    return job.brush(20, 40, 160).moveTo(31, 240).raw(show("AAA", {45, 45, 45}));
}

Job& addImage(Job& job) {
    const auto picture = [](int x, int y) { return coordinateColour(8 * x, 8 * y); };
    return drawImage(job.brush(0, 0, 0).moveTo(180, 170), {{32, 32}, {128, 192}}, picture, 20);
}

Job& addPatternAndBlend(Job& job) {
    selectPattern(definePattern(job, {2, 1, {200, 0, 0, 120, 255, 120}, {24, 8}})).rectangle(330, 190, 420, 330);
    // ROP 0x5A exclusive-ors the brush with what lies under it, so this must follow the objects it
    // crosses. 252 does not read the destination, which keeps later objects opaque.
    return job.rop(0x5A).brush(255, 255, 0).rectangle(100, 220, 360, 236).rop(252);
}

Job& addSlopes(Job& job) {
    job.brush(90, 200, 220).pen(120, 0, 60).penWidth(14).op(Op::SetLineJoin, Id::LineJoinStyle, ubyte(1));
    job.polygon({460, 140, 640, 200, 600, 400, 500, 330}).op(Op::PaintPath);
    return job.noBrush().penWidth(1).polygon({20, 420, 640, 560, 440, 100}).op(Op::PaintPath).noPen();
}

Job wholePage() {
    Job job = Job::onPage(760, 780);
    return addSlopes(addPatternAndBlend(addImage(addFillAndText(job))));
}

TEST(OutputModes, GiveTheHalftonedPageAsFarAsTheyRenderIt) {
    Job job = Job::onPage();
    const auto expectExact = [&](const std::function<void()>& render) {
        const auto [planes, expected] = inPlanes(job, render);
        EXPECT_GT(expected.count(), 10000);
        EXPECT_EQ(differences(planes, expected), 0);
    };
    addFillAndText(job);
    expectExact(throughEngineB);
    addImage(job).brush(0, 90, 0).rectangle(170, 300, 330, 310);
    expectExact(eachBand(out_RenderBandRegions));
    expectExact(eachBand(out_RenderBandPlanes));
    addPatternAndBlend(job);
    expectExact(eachBand(out_RenderBandHalftone));
}

TEST(OutputModes, DifferFromTheColourRasterOnlyAlongSlopingEdgesAndAgreeWithEachOther) {
    Job job = wholePage().brush(0, 0, 0).polygon({40, 450, 300, 500, 120, 570}).op(Op::PaintPath);
    const auto [halftone, expected] = inPlanes(job, eachBand(out_RenderBandHalftone));
    EXPECT_LE(differences(halftone, expected), 2 * 120) << "a pixel at either end of the triangle's rows";
    EXPECT_EQ(differences(inPlanes(wholePage(), eachBand(out_RenderBandRegions)).planes,
                          inPlanes(wholePage(), eachBand(out_RenderBandPlanes)).planes),
              0);
    Job shapes = Job::onPage(760, 780).op(Op::NewPath).polygon({0, 0, 700, 100, 300, 590}).clipToPath();
    addSlopes(addFillAndText(shapes));
    EXPECT_EQ(
        differences(inPlanes(shapes, eachBand(out_RenderBandPlanes)).planes, inPlanes(shapes, throughEngineB).planes),
        0);
}

TEST(OutputModes, ScreenAnImageUnderItsOwnMatrixAndRopAndReleaseItAfterTheLastPlane) {
    for (const int angle : {0, 90}) {
        Job job = Job::onPage();
        useMatrix(job, scatteredMatrix(12, 5)).brush(70, 0, 0).rop(angle == 0 ? 0xFC : 0x33);
        drawImage(turnAt(job, 250, 200, angle), {{60, 60}, {180, 120}});
        const auto [planes, expected] = inPlanes(job, [] {
            eachBand(out_RenderBandHalftone)();
            EXPECT_EQ(imageCache.imgFirst, nullptr);
        });
        EXPECT_GT(expected.count(), 3000);
        EXPECT_EQ(differences(planes, expected), 0) << angle;
    }
}

TEST(OutputModes, HalftoneEachObjectUnderItsOwnMatrix) {
    const auto patches = [](int rop) {
        Job job = Job::onPage().noPen().rop(rop).brush(40, 130, 200).rectangle(0, 200, 90, 300);
        useMatrix(job, scatteredMatrix(12, 5)).brush(40, 130, 200).rectangle(90, 200, 170, 300);
        return inPlanes(job, eachBand(out_RenderBandHalftone)).planes;
    };
    // ROP 0xA0 ands the brush with the destination, so over white paper it gives the colour that
    // 0xF0 writes outright. Equal planes show that pixels which read the destination still meet
    // the matrix of their own object, not the one current at the page's end.
    EXPECT_EQ(differences(patches(0xA0), patches(0xF0)), 0);
}

TEST(OutputModes, ABandThatIsMostlyContoneGoesOutInColour) {
    const auto output = [] {
        ASSERT_TRUE(page_BuildPageRecord());
        eachBand(out_RenderBandHalftone)();
        EXPECT_FALSE(Page_Head->pBandStore->bandPlanes[0][0]);
        EXPECT_TRUE(Page_Head->pBandStore->bandPlanes[1][0]);
    };
    const Job job = Job::onPage().noPen().rop(0xA0).brush(9, 99, 200).rectangle(0, 20, 500, 300);
    EXPECT_EQ(run(job, {.atEndOfInput = output}).strips, (std::vector<Strip>{{20, 236}}));
}

TEST(OutputModes, FailCleanlyWhereverMemoryRunsOut) {
    const std::function<bool()> modes[] = {[] { return out_RenderBandRegions(0); },
                                           [] { return out_RenderBandHalftone(0); },
                                           [] { return prepareAllCells(), out_WalkPagePlanes(); }};
    for (const auto& mode : modes) {
        for (const int64_t spare : {0, 3000, 30'000, 200'000, 660'000, 680'000}) {
            inPlanes(wholePage(),
                     [&] {
                         // Counted from what the page holds already, so the spare bytes are all
                         // that a mode can add; larger ones can move the failure to a later
                         // allocation.
                         memBudget.limit = memBudget.used + spare;
                         EXPECT_FALSE(mode()) << spare;
                     },
                     {.keepsPixels = false});
        }
    }
}

void putItem(std::vector<uint16_t> words, uint64_t last) {
    // An item ends in a 64-bit value, a pointer or a plain number, spread over its last four
    // 16-bit words.
    words.resize(words.size() + 4);
    storeLittle(&words[words.size() - 4], last);
    ASSERT_TRUE(band_PutItem(0, words));
}

TEST(PlaneItems, CopyRastersAndStoreWordsForTheirPlane) {
    inPlanes(Job::onPage(64, 300), [] {
        // A row of the 64-column page has 2 words, so one raster is narrower than the band, one is
        // wider and block fits exactly.
        const std::vector<uint32_t> narrow(256, 7), wide(3 * 256, 8), block(2 * 256, 9);
        std::vector<uint32_t> buffer(2 * 256);
        uint64_t word = 0;
        planeWalkSetUp = {buffer.data(), &word};
        const BandItemList& items = Page_Head->pBandStore->itemLists[0];
        putItem({0x0000, 3}, uintptr_t(wide.data()));
        putItem({0x0000, 1}, uintptr_t(narrow.data()));
        putItem({0x0303}, 33);
        putItem({0x0300}, 30);
        out_PrepareBandCells(0);
        EXPECT_EQ(word + buffer[0], 0);
        band_WalkPlaneItems(items.first);
        // The wide raster loses the third word of each row, then the narrow one overwrites the
        // first, which leaves 7 and 8 in the last row. This walk keeps 33 although 30 was put
        // later, so it passes over the 0x0300 item.
        EXPECT_EQ((std::array<uint64_t, 3>{word, buffer[510], buffer[511]}), (std::array<uint64_t, 3>{33, 7, 8}));

        putItem({0x0400}, uintptr_t(block.data()));
        putItem({0x0401}, uintptr_t(wide.data()));
        EXPECT_TRUE(band_WalkItemsB(items.first));
        // This walk ends with 30 and with block, although 0x0401 was put after 0x0400: an item for
        // another plane is passed over.
        EXPECT_EQ(word, 30);
        EXPECT_EQ(buffer, block);
        // The set-up points at locals, so it is cleared before they go.
        planeWalkSetUp = {};
    });
}

TEST(PlanePageEnd, RestartsTheListsOfTheBandsWithContent) {
    bool ended = false;
    const auto endPage = [&] {
        ended = out_EndPlanePage();
        EXPECT_TRUE(halftoner.planeOutputRequest);
        EXPECT_EQ(displayLists.bands[0].pFirstBlock, nullptr);
        EXPECT_EQ(displayLists.bands[1].commandCount, 1);
        // The restarted list holds one command, the state word with the ROP, so what is drawn next
        // still has 0x5A in force.
        EXPECT_EQ(displayLists.bands[1].pFirstBlock->words[0], dlStateWord(0x5A));
        EXPECT_EQ(Page_Head->pBandStore->itemLists[1].first, nullptr);
    };
    run(Job::onPage().noPen().rop(0x5A).rectangle(0, 300, 9, 309), {.atEndOfInput = endPage});
    // Also false if the callback never ran, so its checks cannot be skipped unseen.
    EXPECT_TRUE(ended);
    inPlanes(Job::onPage(), [] { EXPECT_FALSE(halftoner.planeOutputRequest); });
}

TEST(BandOperations, CompressAPlaneAndClearTheScratchBufferOnAFlag) {
    inPlanes(Job::onPage().brush(90, 90, 90).rectangle(10, 10, 200, 99), [] {
        ASSERT_TRUE(out_RenderBandPlanes(0));
        std::vector<uint32_t> rows(20 * 256), seed(20);
        EXPECT_EQ(band_DecodeSeedRows(band_CompressPlane(0, 0), rows, 80, 256, seed, 20), 256);
        EXPECT_TRUE(std::equal(rows.begin(), rows.end(), Page_Head->pBandStore->bandPlanes[0][0].begin()));
        EXPECT_TRUE(band_CompressPlane(1, 0).empty());

        uint8_t& scratch = bandBuffers.BandCmykBuffer[kCmykBufferBytes - kBytePlaneBytes] = 1;
        // Both halves must be false: the image flag neither reports a clear nor touches the byte.
        EXPECT_FALSE(band_ClearScratchIfFlagged(0, kBandHasImage) || scratch == 0);
        EXPECT_TRUE(band_ClearScratchIfFlagged(0, kBandHasVector) && scratch == 0);
    });
}

}  // namespace
}  // namespace vesk::test
