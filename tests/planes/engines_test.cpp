#include "planes/plane_page.h"
#include "support/font_builder.h"
#include "support/image_job.h"
#include "support/pattern_builder.h"

namespace vesk::test {
namespace {

TEST(Engines, CombineInkInAMonochromeBandAsTheColourPlayerCombinesLight) {
    for (const int rop : {0xFC, 0xF0, 0x66, 0x5A, 0x55, 0x0F, 0xA0, 0xFA}) {
        Job job = greyPage().rectangle(10, 200, 80, 300).rop(rop);
        greyBrush(job, 0).rectangle(40, 210, 120, 230);
        greyBrush(job, 255).rectangle(40, 240, 120, 280);
        for (const auto& render : {eachBand(out_RenderBandPlanes), std::function(throughEngineB)}) {
            const auto [planes, expected] = inPlanes(job, render);
            EXPECT_EQ(differences(planes, expected), 0) << rop;
        }
    }
}

TEST(Engines, InAColourBandTheFirstLeavesOutWhatReadsTheDestination) {
    const Job base = Job::onPage().noPen().brush(0, 255, 255).rectangle(0, 0, 64, 8);
    int64_t magentaCells = 0;
    const auto over = [&](const Job& state) {
        return inPlanes(Job(base).raw(state.bytes).brush(255, 100, 255).rectangle(0, 0, 32, 8), [&] {
            eachBand(out_RenderBandPlanes)();
            magentaCells = ge_PlaneLists()[1]->count;
        });
    };
    const PlanePage opaque = over(Job());
    EXPECT_EQ(differences(opaque.planes, opaque.expected), 0);
    EXPECT_EQ(magentaCells, 1);
    const PlanePage inverted = over(Job().rop(0x0F));
    EXPECT_EQ(differences(inverted.planes, inverted.expected), 0);
    for (const Job& state : {Job().rop(0x5A), Job().rop(0xCC).op(Op::SetPaintTxMode, Id::TxMode, ubyte(1))}) {
        EXPECT_EQ(std::ranges::count(over(state).planes.pixels, 1), 64 * 8);
        EXPECT_EQ(magentaCells, 0);
    }
}

TEST(Engines, WithoutItsRopTheSecondPaintsEveryObjectAsItIs) {
    Job job = greyPage().rectangle(0, 0, 64, 8).rop(0x66);
    const PlanePage result = inPlanes(greyBrush(job, 255).rectangle(0, 0, 24, 8), [] {
        prepareAllCells();
        setUpBlackPlane(0);
        EXPECT_TRUE(band_WalkItemsB(Page_Head->pBandStore->itemLists[0].first));
        planeWalkSetUp = {};
    });
    EXPECT_EQ(result.planes.count(), 40 * 8);
}

TEST(Engines, PutNoImageIntoAPlaneThemselves) {
    Job job = Job::onPage().noPen().moveTo(10, 10);
    drawImage(job, {{20, 20}}).rectangle(100, 0, 110, 10);
    EXPECT_EQ(inPlanes(job, throughEngineB).planes.count(), 100);
    const PlanePage first = inPlanes(job, [] {
        band_ClearRaster();
        EXPECT_TRUE(walkInBlack(0));
        EXPECT_EQ(loadRgb(&bandBuffers.BandRgbBuffer[3 * (12 * 640 + 13)]), coordinateColour(3, 2));
    });
    EXPECT_EQ(first.planes.count(), 100);
}

// A tile of 8 x 8 pixels is anchored at the page, one of 97 x 89 at each group's window.
Job patterned(PixelPoint tileSize, const Bytes& greys = {0, 90, 255, 180}) {
    Job job = greyPage().raw(download("F", bitmapHeader(600), {{'A', block(40, 30).data()}})).raw(setFont("F"));
    selectPattern(definePattern(job, {2, 2, greys, tileSize}));
    job.rectangle(70, 100, 450, 400).clipRectangle(0, 0, 50, 500).moveTo(20, 240).raw(show("A"));
    job.op(Op::SetClipToPage);
    return greyBrush(job, 0).rectangle(500, 0, 510, 10);
}

TEST(PlaneGroups, PaintTheHalftonedTileInAMonochromePassOnly) {
    for (const PixelPoint size : {PixelPoint{8, 8}, {97, 89}}) {
        const auto [planes, expected] = inPlanes(patterned(size), eachBand(walkInBlack));
        EXPECT_EQ(differences(planes, expected), 0) << size.x;
        EXPECT_EQ(inPlanes(patterned(size), eachBand(out_RenderBandPlanes)).planes.count(), 100);
    }
}

TEST(PlaneGroups, ReadOverAnImage) {
    Job job = Job::onPage().noPen().moveTo(10, 10);
    selectPattern(definePattern(job, {1, 1, {0, 0, 0}}));
    drawImage(job, {{20, 20}}).brush(0, 0, 0).rectangle(100, 0, 110, 10);
    EXPECT_EQ(inPlanes(job, eachBand(walkInBlack)).planes.count(), 100);
    EXPECT_EQ(inPlanes(job, throughEngineB).planes.count(), 100);
}

TEST(PlaneGroups, TheSecondEngineMakesItsRecordFromTheTile) {
    for (const Job& job : {patterned({8, 8}), patterned({97, 89}, {0, 255, 255, 0})}) {
        const auto [planes, expected] = inPlanes(job, throughEngineB);
        EXPECT_EQ(differences(planes, expected), 0);
    }
}

TEST(PlaneGroups, InTheSecondEnginesWindowTileAGreyRunIsFilledLikeTheOneBefore) {
    Job job = greyPage();
    greyBrush(job, 128).rectangle(0, 100, 32, 116);
    selectPattern(definePattern(job, {5, 1, {7, 0, 200, 255, 30}, {485, 89}})).rectangle(0, 0, 485, 16);
    const auto [planes, expected] = inPlanes(job, throughEngineB);
    EXPECT_GT(planes.count({0, 0, 96, 15}), 200) << "the current cell";
    EXPECT_LT(planes.count({0, 0, 96, 15}), 1200);
    EXPECT_EQ(planes.count({97, 0, 290, 15}), 194 * 16);
    EXPECT_EQ(planes.count({291, 0, 484, 15}), 0);
}

TEST(PlaneGroups, WithoutMemoryForTheTileTheFirstEngineReadsOnAndTheSecondGivesUp) {
    for (const bool second : {false, true}) {
        const PlanePage result = inPlanes(patterned({8, 8}), [second] {
            prepareAllCells();
            setUpBlackPlane(0);
            memBudget.limit = memBudget.used;
            planePassB.bUseRop = true;
            const BandItemBlock* items = Page_Head->pBandStore->itemLists[0].first;
            if (second) {
                EXPECT_FALSE(band_WalkItemsB(items));
                EXPECT_EQ(errorRecord.code, Error::InsufficientMemory);
            } else {
                band_WalkPlaneItems(items);
            }
            planeWalkSetUp = {};
            planePassB = {};
        });
        EXPECT_EQ(result.planes.count(), second ? 0 : 100);
    }
}

}  // namespace
}  // namespace vesk::test
