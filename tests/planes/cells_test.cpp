#include "planes/plane_page.h"

namespace vesk::test {
namespace {

const std::function<void()> kThroughCells[] = {eachBand(out_RenderBandPlanes), throughEngineB};

TEST(Cells, AGreyRampGainsInkWithItsLevelAndFollowsTheMatrix) {
    // The built-in matrix, and those whose cells are one word, several words and large.
    for (const PixelPoint size : {PixelPoint{0, 0}, {16, 16}, {12, 22}, {92, 113}}) {
        Job job = greyPage(1400, 480);
        if (size.x != 0) useMatrix(job, scatteredMatrix(size.x, size.y));
        for (int step = 0; step <= 5; ++step) {
            greyBrush(job, 255 - 51 * step).rectangle(3 + 200 * step, 100, 179 + 200 * step, 276);
        }
        for (const auto& render : kThroughCells) {
            const auto [planes, expected] = inPlanes(job, render);
            EXPECT_EQ(differences(planes, expected), 0) << size.x;
            const auto coverage = [&, &planes = planes](int step) {
                return planes.count({200 * step, 100, 200 * step + 199, 275});
            };
            for (int step = 1; step <= 5; ++step) EXPECT_GT(coverage(step), coverage(step - 1));
            EXPECT_EQ(coverage(0), 0);
            EXPECT_EQ(coverage(5), 176 * 176);
        }
    }
}

TEST(Cells, GiveTheBitsOfTheContoneHalftonerAlsoOnATurnedFeed) {
    for (const bool turned : {false, true}) {
        RunOptions options;
        reinterpret_cast<uint8_t*>(&options.record)[1091] = turned;
        // On paper 0xA0 paints the brush too, but it reads the destination and so is left to the halftoner.
        const auto patch = [&](int rop) {
            Job job = Job::onPage(800, 800, 2).noPen().rop(rop).brush(40, 130, 200).rectangle(210, 230, 350, 590);
            return inPlanes(
                job.brush(200, 90, 20).rectangle(370, 230, 450, 590),
                [&] {
                    EXPECT_EQ(page.htPhaseY != 0, turned);
                    eachBand(out_RenderBandHalftone)();
                },
                options);
        };
        const PlanePage cells = patch(0xF0);
        EXPECT_GT(cells.planes.count(), 20000);
        EXPECT_EQ(differences(cells.planes, cells.expected), 0);
        EXPECT_EQ(differences(cells.planes, patch(0xA0).planes), 0);
    }
}

TEST(Cells, ServeEveryLevelBetweenTwoThresholdsAndOnlyTheirOwnMatrix) {
    Job job = greyPage();
    useMatrix(job, {2, 1, {120, 131}});
    for (const int level : {128, 120, 130, 131, 119}) greyBrush(job, 255 - level).rectangle(0, 0, 8, 8);
    greyBrush(job.op(Op::SetHalftoneMethod, Id::DeviceMatrix, ubyte(0)), 255 - 128).rectangle(0, 0, 99, 99);
    const auto [planes, expected] = inPlanes(job, [] {
        eachBand(out_RenderBandPlanes)();
        EXPECT_EQ(ge_PlaneLists()[kKeyPlane]->count, 4);
    });
    EXPECT_EQ(differences(planes, expected), 0);
}

TEST(Cells, BeyondTheLastCodeComeFromTheOverflowFieldInBothEngines) {
    constexpr int kMatrices = 17;
    Job job = greyPage(1130, 470);
    Inks expected{1152, Bytes(1152 * 470)};
    for (int set = 0; set < kMatrices; ++set) {
        const Matrix matrix = scatteredMatrix(16, 16, set);
        useMatrix(job, matrix);
        for (int level = 1; level < 255; ++level) {
            greyBrush(job, 255 - level).rectangle(4 * level, 16 * set, 4 * level + 4, 16 * set + 16);
            for (int i = 0; i < 64; ++i) {
                const int x = 4 * level + i % 4, y = 16 * set + i / 4;
                expected.pixels[y * expected.width + x] = level >= matrix.at(x, y) ? Inks::kBlack : 0;
            }
        }
    }
    for (const auto& render : kThroughCells) {
        const PlanePage result = inPlanes(job, [&] {
            render();
            EXPECT_EQ(ge_PlaneLists()[kKeyPlane]->count, kMatrices * 254);
        });
        EXPECT_EQ(differences(result.planes, expected), 0);
    }
}

TEST(Cells, FromTheFirstFarOneOnTakeThePhaseOfTheListAndNotThatOfThePage) {
    const Matrix matrix = scatteredMatrix(16, 16);
    Job job = greyPage();
    useMatrix(job, scatteredMatrix(16, 16, 1));
    for (int level = 1; level < 254; ++level) greyBrush(job, 255 - level).rectangle(0, 40, 1, 41);
    greyBrush(useMatrix(job, matrix), 255 - 100).rectangle(0, 0, 32, 16);
    greyBrush(job, 255 - 101).rectangle(0, 16, 32, 32);
    const PlanePage result = inPlanes(job, [] {
        page.rotatedPhaseX = 3;
        page.htPhaseY = 5;
        eachBand(out_RenderBandPlanes)();
    });
    for (int i = 0; i < 32 * 16; ++i) {
        const int x = i % 32, y = i / 32;
        ASSERT_EQ(result.planes.at(x, y) != 0, 100 >= matrix.at(x + 16 - 3, y + 5));
        ASSERT_EQ(result.planes.at(x, y + 16) != 0, 101 >= matrix.at(x, y));
    }
}

}  // namespace
}  // namespace vesk::test
