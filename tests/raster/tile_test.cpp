#include "raster/pattern/tile.h"

#include <gtest/gtest.h>

#include "support/pattern_builder.h"
#include "support/run_job.h"

namespace vesk::test {
namespace {

// Red counts the columns and green the rows.
Pattern coordinates(int width, int height, PixelPoint destination) {
    Pattern pattern{width, height, {}, destination};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) pattern.rows.insert(pattern.rows.end(), {uint8_t(x), uint8_t(y), 7});
    }
    return pattern;
}

// Which of `count` pattern pixels shows at each of `size` device pixels, found by painting them one after the other.
std::vector<int> paintedLine(int count, int size) {
    std::vector<int> line(size);
    const int64_t step = int64_t(size) * 65536 / count;
    for (int i = 0; i < count; ++i) std::fill(line.begin() + (i * step >> 16), line.end(), i);
    return line;
}

struct Placement {
    AffineMatrix axes;
    PixelPoint origin;  // on the device
};

// Counts the pixels of the box that differ from the pattern, which it reaches by mapping their centres to user space.
int wrongPixels(const PrintedPage& printed, const PixelBox& box, const Pattern& pattern, const Placement& placement) {
    const std::vector<int> columns = paintedLine(pattern.width, pattern.destination.x);
    const std::vector<int> rows = paintedLine(pattern.height, pattern.destination.y);
    const AffineMatrix& m = placement.axes;
    int wrong = 0;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            const double dx = x - placement.origin.x + 0.5, dy = y - placement.origin.y + 0.5;
            const int column = columns[floorMod(toInt(std::floor(m.a * dx + m.b * dy)), pattern.destination.x)];
            const int row = rows[floorMod(toInt(std::floor(m.c * dx + m.d * dy)), pattern.destination.y)];
            wrong += printed.at(x, y) != Rgb(column | row << 8 | 7 << 16);
        }
    }
    return wrong;
}

RenderedTile& brushTile() { return *pat_FindRenderedTile(colorState.brush); }

TEST(PatternTile, LiesOnTheAxesOfItsSelectionAtEveryScaleInBothAnchorModes) {
    const struct {
        int angle;
        float mirror;
        AffineMatrix axes;
    } turns[] = {{0, 1, {1, 0, 0, 1}},    {0, -1, {-1, 0, 0, 1}},   {90, 1, {0, -1, 1, 0}},
                 {90, -1, {0, 1, 1, 0}},  {180, 1, {-1, 0, 0, -1}}, {180, -1, {1, 0, 0, -1}},
                 {270, 1, {0, 1, -1, 0}}, {270, -1, {0, -1, -1, 0}}};
    const struct {
        Pattern pattern;
        bool anchoredAtPage;
    } sizes[] = {{coordinates(8, 4, {8, 4}), true},      {coordinates(3, 5, {16, 22}), true},
                 {coordinates(20, 9, {8, 4}), true},     {coordinates(13, 17, {13, 17}), false},
                 {coordinates(7, 5, {403, 301}), false}, {coordinates(90, 70, {37, 23}), false}};
    for (const auto& [angle, mirror, axes] : turns) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(testing::Message() << angle << " " << mirror << " " << size.pattern.width);
            Job job = Job::onPage(400, 800).noPen().op(Op::SetPageOrigin, Id::PageOrigin, uint16Xy(50, 61));
            job.op(Op::SetPageRotation, Id::PageAngle, sint16(angle));
            job.op(Op::SetPageScale, Id::PageScale, real32Xy(2 * mirror, 3));
            selectPattern(definePattern(job, size.pattern), 1, {{Id::PatternOrigin, xy(-5, 3)}});
            job.op(Op::SetPageDefaultCTM).rectangle(21, 33, 150, 560).end();
            const auto checkMode = [&] { EXPECT_EQ(brushTile().anchoredAtPage, size.anchoredAtPage); };
            const PixelPoint origin{50 + toInt(-5 * axes.a + 3 * axes.c), 61 + toInt(-5 * axes.b + 3 * axes.d)};
            const JobResult result = run(job, {.atEndPage = checkMode});
            ASSERT_EQ(result.pages.size(), 1u);
            EXPECT_EQ(wrongPixels(result.pages[0], {22, 34, 148, 558}, size.pattern, {axes, origin}), 0);
        }
    }
}

TEST(PatternTile, IgnoresWhatRoundingLeavesOfAnObliqueTurn) {
    const Pattern pattern = coordinates(8, 4, {8, 4});
    Job job = Job::onPage().noPen();
    job.op(Op::SetPageRotation, Id::PageAngle, sint16(37)).op(Op::SetPageRotation, Id::PageAngle, sint16(53));
    selectPattern(definePattern(job, pattern)).op(Op::SetPageDefaultCTM).rectangle(0, 0, 40, 40);
    EXPECT_EQ(wrongPixels(print(job), {1, 1, 38, 38}, pattern, {{0, -1, 1, 0}, {0, 0}}), 0);
}

TEST(PatternTile, TakesANewDestinationSizeHoweverExtreme) {
    for (const PixelPoint size : {PixelPoint{12, 6}, {0, 0}, {65535, 65535}}) {
        Job job = Job::onPage().noPen();
        definePattern(job, coordinates(4, 2, {4, 2}));
        selectPattern(job, 1, {{Id::NewDestinationSize, uint16Xy(size.x, size.y)}, {Id::PatternOrigin, xy(20, 20)}});
        const Pattern drawn = coordinates(4, 2, {std::max(size.x, 1), std::max(size.y, 1)});
        EXPECT_EQ(wrongPixels(print(job.rectangle(0, 0, 40, 40)), {1, 1, 38, 38}, drawn, {{}, {20, 20}}), 0) << size.x;
    }
}

TEST(PatternTile, MovesByAPixelOnATurnedFeedWhenItsSidesAreMultiplesOfSixteen) {
    for (const int side : {16, 24}) {
        Job job = Job::onPage();
        selectPattern(definePattern(job, coordinates(2, 2, {side, 16})), 1, {{Id::PatternOrigin, xy(0, 0)}});
        const auto check = [&] {
            page.rotatedFeed = true;
            page.pageOrientation = 3;
            const int shift = side == 16;
            EXPECT_EQ((PixelPoint{brushTile().across.phase, brushTile().down.phase}), (PixelPoint{shift, shift}));
        };
        EXPECT_EQ(run(job.end(), {.atEndPage = check}).pages.size(), 1u);
    }
}

TEST(PatternTile, IsSharedByEqualSourcesOnly) {
    const Pattern pattern = coordinates(8, 8, {8, 8});
    Pattern altered = pattern;
    altered.rows.back() ^= 1;
    for (const bool same : {true, false}) {
        Job job = Job::onPage();
        selectPattern(definePattern(job, pattern), 1, {}, Op::SetPenSource);
        selectPattern(definePattern(job, same ? pattern : altered), 1, {{Id::PatternOrigin, xy(8, -16)}});
        const auto check = [&] {
            RenderedTile* penTile = pat_FindRenderedTile(colorState.pen);
            EXPECT_EQ(&brushTile() == penTile, same);
            colorState.htOptionB = 1;
            EXPECT_NE(pat_FindRenderedTile(colorState.pen), penTile);
            pat_FreeRenderedTile(penTile);
        };
        EXPECT_EQ(run(job.end(), {.atEndPage = check}).pages.size(), 1u);
    }
}

TEST(PatternTile, ManySelectionsAndOriginsNeedLittleMemory) {
    // Rendered, each of these tiles takes 372 KB, and so does the pattern.
    const Pattern pattern = coordinates(352, 352, {352, 352});
    Job job = Job::onPage().noPen();
    definePattern(job, pattern);
    for (int i = 0; i < 600; ++i) {
        selectPattern(job, 1, {{Id::PatternOrigin, xy(i % 300, 0)}}).rectangle(i % 300, i, i % 300 + 2, i + 2);
    }
    const JobResult result = run(job.end(), {.memoryLimit = 48 << 20});
    ASSERT_EQ(result.fault, Fault{});
    for (int i = 0; i < 600; ++i) ASSERT_EQ(result.pages.at(0).at(i % 300, i) & 0xFF, 0u) << i;
}

}  // namespace
}  // namespace vesk::test
