/*
 * Checks where pattern tiles land on the page and when they are rendered, shared and dropped. The
 * expected colour of a pixel is computed independently: wrongPixels maps its centre back into the
 * pattern, and paintedLine tells which pattern pixel survives scaling at that place. Tests of tile
 * state look at the globals from an atEndPage hook, while the job is still being run. Tests of
 * rendering effort count renders between output strips with RendersByBand, under memory limits
 * worked out from the size of a tile.
 */
#include "raster/pattern/tile.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/pattern_builder.h"
#include "support/run_job.h"

namespace vesk::test {
namespace {

// Red counts the columns and green the rows, each in a byte that wraps.
Pattern coordinates(int width, int height, PixelPoint destination) {
    Pattern pattern{width, height, {}, destination};
    for (int y = 0; y < height; ++y) {
        // Blue is 7 throughout, so no pattern pixel can pass for black or white.
        for (int x = 0; x < width; ++x) pattern.rows.insert(pattern.rows.end(), {uint8_t(x), uint8_t(y), 7});
    }
    return pattern;
}

// Which of `count` pattern pixels shows at each of `size` device pixels, found by painting them one after the other.
std::vector<int> paintedLine(int count, int size) {
    std::vector<int> line(size);
    // The step is truncated to 1/65536 of a pixel, which decides ties. For 20 pixels on 8 the step
    // is 26214, so pixel 5 starts at 131070 >> 16 = 1 and not at 2. Pixels 3, 4 and 5 all start at
    // 1, and the last one painted shows. A count of 0 would divide by zero.
    const int64_t step = int64_t(size) * 65536 / count;
    for (int i = 0; i < count; ++i) std::fill(line.begin() + (i * step >> 16), line.end(), i);
    return line;
}

struct Placement {
    // Takes an offset on the device to user space: a and b give the column, c and d the row.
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
            // Taking the centre keeps mirrored axes from being off by one. With a = -1 the pixel
            // at the origin gives -0.5, which floors to -1 and wraps to the last column.
            const double dx = x - placement.origin.x + 0.5, dy = y - placement.origin.y + 0.5;
            const int column = columns[floorMod(toInt(std::floor(m.a * dx + m.b * dy)), pattern.destination.x)];
            const int row = rows[floorMod(toInt(std::floor(m.c * dx + m.d * dy)), pattern.destination.y)];
            wrong += printed.at(x, y) != Rgb(uint8_t(column) | uint8_t(row) << 8 | 7 << 16);
        }
    }
    return wrong;
}

// The lookup must yield a tile, as its result is dereferenced unchecked.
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
            // Resetting the matrix after the selection lets the rectangle be given in plain page
            // coordinates, whatever the turn, while the pattern keeps the axes it was selected
            // with.
            job.op(Op::SetPageDefaultCTM).rectangle(21, 33, 150, 560).end();
            const auto checkMode = [&] { EXPECT_EQ(brushTile().anchoredAtPage, size.anchoredAtPage); };
            // The transposed axes serve as the inverse, which holds for right-angled turns and
            // mirrors. At 90 degrees, unmirrored, the origin is 50 + 3 = 53 and 61 + 5 = 66. The
            // page scale of 2 and 3 does not enter: it changes neither the size of the pattern nor
            // its offset.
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
    // The turns add up to 90 degrees, but their sines and cosines may leave tiny values where a
    // true right angle has zeros. Those have to be ignored, because selection refuses an oblique
    // angle.
    job.op(Op::SetPageRotation, Id::PageAngle, sint16(37)).op(Op::SetPageRotation, Id::PageAngle, sint16(53));
    selectPattern(definePattern(job, pattern)).op(Op::SetPageDefaultCTM).rectangle(0, 0, 40, 40);
    EXPECT_EQ(wrongPixels(print(job), {1, 1, 38, 38}, pattern, {{0, -1, 1, 0}, {0, 0}}), 0);
}

TEST(PatternTile, TakesANewDestinationSizeHoweverExtreme) {
    for (const PixelPoint size : {PixelPoint{12, 6}, {0, 0}, {65535, 65535}}) {
        Job job = Job::onPage().noPen();
        definePattern(job, coordinates(4, 2, {4, 2}));
        selectPattern(job, 1, {{Id::NewDestinationSize, uint16Xy(size.x, size.y)}, {Id::PatternOrigin, xy(20, 20)}});
        // A side of 0 is drawn as 1, and the single pixel then shows the last column and row, 3
        // and 1. At 65535 a pattern pixel is wider than the page area checked, so the box shows
        // the seam around the origin, column 3 on its left and column 0 on its right.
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
            // At 24 by 16 one side is no multiple of 16, and then neither direction moves.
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
        // An origin of 8, -16 is a whole number of tiles away from 0, so it leaves the tiling in
        // place and must not keep the sources from sharing.
        selectPattern(definePattern(job, same ? pattern : altered), 1, {{Id::PatternOrigin, xy(8, -16)}});
        const auto check = [&] {
            RenderedTile* penTile = pat_FindRenderedTile(colorState.pen);
            EXPECT_EQ(&brushTile() == penTile, same);
            colorState.htOptionB = 1;
            // The old tile is freed after this comparison, not before, or the new one might be
            // given the same address.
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
    // Six hundred rendered tiles would take about 223 MB, far beyond this limit of 48 MB.
    const JobResult result = run(job.end(), {.memoryLimit = 48 << 20});
    ASSERT_EQ(result.fault, Fault{});
    // Each square starts at its own pattern origin, so its first pixel shows column 0, whose red
    // is 0.
    for (int i = 0; i < 600; ++i) ASSERT_EQ(result.pages.at(0).at(i % 300, i) & 0xFF, 0u) << i;
}

// A memory budget under which the page keeps `count` whole tiles of `bytes`, and no more.
int64_t budgetKeeping(int count, size_t bytes) { return kKeptTileShare * int64_t((count + 1) * bytes - 1); }

// The whole tiles rendered in each band that is sent.
struct RendersByBand {
    std::vector<size_t> counts;
    // Holds the render count at the previous strip. Starting from 0 relies on that count starting
    // afresh with each run.
    size_t total = 0;

    bool operator()(std::string_view entry) {
        if (entry == "ZOutputStrip")
            counts.push_back(pat_TileRenderCount() - std::exchange(total, pat_TileRenderCount()));
        return true;
    }
};

TEST(PatternTile, PaintsTheSamePageUnderAnyBudgetAndRendersWhatItKeepsOnce) {
    // Rendered, each tile takes 372 KB. Each is used by two strips that cross the three bands of the page, and is wide
    // enough to be rendered whole at its second.
    const Pattern pattern = coordinates(352, 352, {352, 352});
    constexpr int kTiles = 6;
    const auto strip = [](int index) { return PixelBox{10 + 36 * index, 0, 41 + 36 * index, 599}; };
    const auto origin = [](int index) { return PixelPoint{0, index % kTiles * 40}; };
    Job job = Job::onPage(640, 800).noPen();
    definePattern(job, pattern);
    for (int i = 0; i < 2 * kTiles; ++i) {
        selectPattern(job, 1, {{Id::PatternOrigin, xy(origin(i).x, origin(i).y)}});
        job.rectangle(strip(i).left, strip(i).top, strip(i).right + 1, strip(i).bottom + 1);
    }
    job.end();
    // A tile takes 352 * 352 * 3 = 371712 bytes. To keep 2, the tiles' share of the budget is
    // 1115135 bytes, one short of three tiles. The others must still print correctly without being
    // rendered whole.
    for (const int kept : {0, 2, kTiles}) {
        SCOPED_TRACE(kept);
        RendersByBand renders;
        // The counter is passed by std::ref so that its counts arrive in the local object and not
        // in a copy.
        const JobResult result =
            run(job, {.memoryLimit = budgetKeeping(kept, 352 * 352 * 3), .entrySucceeds = std::ref(renders)});
        ASSERT_EQ(result.fault, Fault{});
        for (int i = 0; i < 2 * kTiles; ++i) {
            EXPECT_EQ(wrongPixels(result.pages.at(0), strip(i), pattern, {{}, origin(i)}), 0) << i;
        }
        ASSERT_EQ(renders.counts.size(), 3u);
        // All the whole tiles are rendered in the first band, and the equal total shows that later
        // bands reuse them.
        EXPECT_EQ(renders.counts[0], size_t(kept));
        EXPECT_EQ(renders.total, size_t(kept));
    }
}

TEST(PatternTile, MakesRoomByDroppingTheTileUsedLeastRecently) {
    int bandLines = 0;
    // The band height is read from an empty page of the same size, so that the squares below can
    // be placed in chosen bands.
    run(Job::onPage(640, 800).end(), {.atEndPage = [&] { bandLines = page.linesPerBand; }});
    // Band 0 uses tiles 0 and 1, band 1 uses 0, and band 2 uses 2 and then 0, for which 1 has to make room. Each
    // square is large enough for its tile to be rendered whole at once.
    const std::vector<std::vector<int>> tilesOfBands = {{0, 1}, {0}, {2, 0}};
    const Pattern pattern = coordinates(352, 352, {352, 352});
    Job job = Job::onPage(640, 800).noPen();
    definePattern(job, pattern);
    std::vector<std::pair<PixelBox, PixelPoint>> squares;
    for (int band = 0; band < 3; ++band) {
        for (size_t i = 0; i < tilesOfBands[band].size(); ++i) {
            const PixelPoint origin{0, 40 * tilesOfBands[band][i]};
            const PixelBox box{10 + 190 * int(i), band * bandLines + 4, 189 + 190 * int(i), band * bandLines + 93};
            selectPattern(job, 1, {{Id::PatternOrigin, xy(origin.x, origin.y)}});
            job.rectangle(box.left, box.top, box.right + 1, box.bottom + 1);
            squares.push_back({box, origin});
        }
    }
    RendersByBand renders;
    const JobResult result =
        run(job.end(), {.memoryLimit = budgetKeeping(2, 352 * 352 * 3), .entrySucceeds = std::ref(renders)});
    ASSERT_EQ(result.fault, Fault{});
    for (const auto& [box, origin] : squares) EXPECT_EQ(wrongPixels(result.pages.at(0), box, pattern, {{}, origin}), 0);
    // Band 2 drops tile 1, since band 1 used tile 0 more recently. Had tile 0 been dropped, it
    // would have been rendered again and the last count would be 2.
    EXPECT_EQ(renders.counts, (std::vector<size_t>{2, 0, 1}));
}

TEST(PatternTile, IsRenderedWholeOnlyOnceItsGroupsShowAGoodShareOfIt) {
    // Rendered, the tile takes 372 KB. The page shows 450 x 610 pixels in bands of 256 lines.
    const Pattern pattern = coordinates(352, 352, {352, 352});
    // The tile has 123904 pixels. The strips show 4800 of them and ten squares 9000, under a tenth
    // in both cases, while the large box shows 160000 and a hundred squares 90000. Squares on the
    // same spot add up, although they cover the same 900 pixels.
    const struct {
        const char* groups;
        std::vector<PixelBox> boxes;
        size_t renders;
    } cases[] = {
        {"narrow strips down the page", {{10, 0, 11, 599}, {100, 0, 100, 599}, {400, 0, 404, 599}}, 0},
        {"a box as large as the tile", {{20, 20, 419, 419}}, 1},
        {"a few small squares", std::vector<PixelBox>(10, PixelBox{30, 30, 59, 59}), 0},
        {"many small squares", std::vector<PixelBox>(100, PixelBox{30, 30, 59, 59}), 1},
    };
    for (const auto& [groups, boxes, renders] : cases) {
        SCOPED_TRACE(groups);
        Job job = Job::onPage(640, 800).noPen();
        definePattern(job, pattern);
        for (const PixelBox& box : boxes) {
            selectPattern(job, 1, {{Id::PatternOrigin, xy(0, 0)}});
            job.rectangle(box.left, box.top, box.right + 1, box.bottom + 1);
        }
        RendersByBand rendered;
        const JobResult result = run(job.end(), {.entrySucceeds = std::ref(rendered)});
        ASSERT_EQ(result.fault, Fault{});
        // The pixels have to be right whether or not a whole tile was rendered for them.
        for (const PixelBox& box : boxes) EXPECT_EQ(wrongPixels(result.pages.at(0), box, pattern, {}), 0);
        EXPECT_EQ(rendered.total, renders);
    }
}

}  // namespace
}  // namespace vesk::test
